// libcurl, opened at the first request or mail rather than at the program's start: the
// functions the clients use, each with libcurl's own type. Options and information go
// through typed calls, one kind of value each, never a forwarded argument list.
#pragma once

#include <concepts>
#include <curl/curl.h>
#include <type_traits>

struct LibcurlFunctions {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_reset) easy_reset;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_escape) easy_escape;
    decltype(&::curl_free) free;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
};

// Opens libcurl once for the process; throws std::runtime_error with the loader's text when
// it cannot be opened.
const LibcurlFunctions& Libcurl();

// An option's value as libcurl reads it: a long, a curl_off_t, or a pointer (text, list,
// buffer, callback or null).
template <class Value>
concept CurlOptionValue = std::same_as<Value, long> || std::same_as<Value, curl_off_t> || std::is_pointer_v<Value> ||
    std::is_null_pointer_v<Value>;

template <CurlOptionValue Value>
CURLcode SetCurlOption(CURL* easy, CURLoption option, Value value) {
    if constexpr (std::is_null_pointer_v<Value>)
        return Libcurl().easy_setopt(easy, option, static_cast<void*>(nullptr));
    else
        return Libcurl().easy_setopt(easy, option, value);
}

// Where libcurl writes the information: a long, a curl_off_t or a text.
template <class Target>
requires std::is_pointer_v<Target> CURLcode GetCurlInfo(CURL* easy, CURLINFO info, Target target) {
    return Libcurl().easy_getinfo(easy, info, target);
}
