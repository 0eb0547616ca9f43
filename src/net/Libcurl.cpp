/*
 * Resolves the libcurl functions the clients use from libcurl.so.4 into one table of typed
 * pointers. The table is built on the first call to Libcurl() and kept for the process. The
 * library object is a function-local static, so it stays open as long as the pointers taken from
 * it are in use.
 */
#include "net/Libcurl.h"

#include "net/SharedLibrary.h"

namespace {
LibcurlFunctions Open() {
    static const SharedLibrary library("libcurl.so.4");
    LibcurlFunctions f{};
    library.Load(f.global_init, "curl_global_init");
    library.Load(f.easy_init, "curl_easy_init");
    library.Load(f.easy_cleanup, "curl_easy_cleanup");
    library.Load(f.easy_reset, "curl_easy_reset");
    library.Load(f.easy_setopt, "curl_easy_setopt");
    library.Load(f.easy_getinfo, "curl_easy_getinfo");
    library.Load(f.easy_strerror, "curl_easy_strerror");
    library.Load(f.easy_escape, "curl_easy_escape");
    library.Load(f.free, "curl_free");
    library.Load(f.multi_init, "curl_multi_init");
    library.Load(f.multi_cleanup, "curl_multi_cleanup");
    library.Load(f.multi_add_handle, "curl_multi_add_handle");
    library.Load(f.multi_remove_handle, "curl_multi_remove_handle");
    library.Load(f.multi_perform, "curl_multi_perform");
    library.Load(f.multi_poll, "curl_multi_poll");
    library.Load(f.multi_info_read, "curl_multi_info_read");
    library.Load(f.slist_append, "curl_slist_append");
    library.Load(f.slist_free_all, "curl_slist_free_all");
    library.Load(f.url, "curl_url");
    library.Load(f.url_cleanup, "curl_url_cleanup");
    library.Load(f.url_set, "curl_url_set");
    library.Load(f.url_get, "curl_url_get");
    return f;
}
}  // namespace

const LibcurlFunctions& Libcurl() {
    // Initialised on the first call only. If Open throws, the static is left uninitialised by the
    // language's rules, so a later call tries to open the library again.
    static const LibcurlFunctions functions = Open();
    return functions;
}
