#include "net/WebClient.h"

#include "base/PersonPort.h"
#include "net/Libcurl.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace {

constexpr long kMaxRedirects = 15;
// How often the windows are repainted while a request waits.
constexpr int kPaintIntervalMs = 50;

struct EasyDeleter {
    void operator()(CURL* easy) const { Libcurl().easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { Libcurl().multi_cleanup(multi); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { Libcurl().slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// Where an answer's body goes: into the answer, as long as it stays within the limit.
struct BodySink {
    HttpAnswer& answer;
    size_t limit;
    bool overflowed = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* sink) {
    auto& target = *static_cast<BodySink*>(sink);
    const size_t bytes = size * count;
    if (bytes > target.limit - target.answer.body.size()) {
        target.overflowed = true;
        return 0;  // ends the request as a failure
    }
    target.answer.body.append(data, bytes);
    return bytes;
}

// Every answer (a followed redirect too) starts with its status line; the last one counts.
size_t ReadHeaderLine(char* data, size_t size, size_t count, void* answer) {
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        auto& target = *static_cast<HttpAnswer*>(answer);
        target.statusLine = line;
        target.body.clear();
    }
    return size * count;
}

int KeepPaintedWhileWaiting(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    try {
        Person().KeepPainted();
        return 0;
    } catch (...) {
        return 1;  // ends the request as a failure
    }
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    if (what.empty()) return;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// What the connection's safety rests on: https only, redirects too; TLS 1.2 or later with
// the certificate chain and host name verified; no proxy from the environment; a bounded
// number of redirects; an order on a connection of its own; the connect time-out and the
// size limit. (The read time-out and the total limit are kept by the wait loop, which
// thus knows which of them ended the request.)
struct SafetyValues {
    const std::string& address;
    const std::string& caFile;
    std::chrono::seconds readTimeout;
    size_t answerSizeLimit;
    bool ownConnection;
};

// Sets the options of the safety values; the first one that libcurl refuses is returned,
// and the request must then not go out at all.
CURLcode SetSafetyOptions(CURL* easy, const SafetyValues& values) {
    CURLcode code = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = SetCurlOption(easy, option, value);
    };
    set(CURLOPT_URL, values.address.c_str());
    set(CURLOPT_PROTOCOLS_STR, "https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!values.caFile.empty()) {
        set(CURLOPT_CAINFO, values.caFile.c_str());
        set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    // Only the settings file configures the client: no proxy from the environment.
    set(CURLOPT_PROXY, "");
    set(CURLOPT_FOLLOWLOCATION, values.ownConnection ? 0L : 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_FRESH_CONNECT, values.ownConnection ? 1L : 0L);
    set(CURLOPT_FORBID_REUSE, values.ownConnection ? 1L : 0L);
    set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(values.readTimeout.count()));
    // An answer that announces its size is refused before its body comes.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(values.answerSizeLimit));
    return code;
}

// Bytes of the request sent and of the answer received so far, headers included (a
// header line counts once it is whole).
curl_off_t BytesMoved(CURL* easy) {
    long requestHeaders = 0;
    curl_off_t sent = 0;
    long answerHeaders = 0;
    curl_off_t received = 0;
    GetCurlInfo(easy, CURLINFO_REQUEST_SIZE, &requestHeaders);
    GetCurlInfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
    GetCurlInfo(easy, CURLINFO_HEADER_SIZE, &answerHeaders);
    GetCurlInfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    return requestHeaders + sent + answerHeaders + received;
}

struct UrlDeleter {
    void operator()(CURLU* url) const { Libcurl().url_cleanup(url); }
};

// Scheme, host and port of an address, as libcurl reads them; empty when it cannot.
std::string Origin(const std::string& address) {
    std::unique_ptr<CURLU, UrlDeleter> url(Libcurl().url());
    if (!url || Libcurl().url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return "";
    std::string origin;
    for (CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
        char* value = nullptr;
        if (Libcurl().url_get(url.get(), part, &value, CURLU_DEFAULT_PORT) != CURLUE_OK) return "";
        std::string text(value);
        Libcurl().free(value);
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        origin += text + "|";
    }
    return origin;
}

HeaderList RequestHeaders(const std::string* body, const std::string& contentType) {
    // An empty "Expect:" keeps libcurl from waiting for "100 Continue" before a body.
    curl_slist* list = Libcurl().slist_append(nullptr, "Expect:");
    if (body && !contentType.empty()) list = Libcurl().slist_append(list, ("Content-Type: " + contentType).c_str());
    return HeaderList(list);
}

}  // namespace

struct WebClient::Handles {
    std::unique_ptr<CURLM, MultiDeleter> multi;
    std::unique_ptr<CURL, EasyDeleter> easy;
};

WebClient::WebClient() : handles_(std::make_unique<Handles>()), readTimeout_(kReadTimeout) {
    StartLibcurlOnce();
    handles_->multi.reset(Libcurl().multi_init());
    handles_->easy.reset(Libcurl().easy_init());
    if (!handles_->multi || !handles_->easy) throw std::runtime_error("libcurl cannot make a web client");
}

WebClient::~WebClient() = default;

void WebClient::Disconnect() {
    // The connections live in the multi handle's cache.
    std::unique_ptr<CURLM, MultiDeleter> fresh(Libcurl().multi_init());
    if (!fresh) throw std::runtime_error("libcurl cannot make a web client");
    handles_->multi = std::move(fresh);
}

void WebClient::TrustOnlyCaFile(const std::string& caFile) { caFile_ = caFile; }

void WebClient::SetReadTimeout(std::chrono::seconds timeout) { readTimeout_ = timeout; }

void WebClient::SetLimits(std::chrono::milliseconds total, size_t answerSize) {
    totalLimit_ = total;
    answerSizeLimit_ = answerSize;
}

const HttpAnswer& WebClient::Get(const std::string& address) { return Perform(address, nullptr, false); }

// A kept connection that died unnoticed makes libcurl send a request once more on a new
// one; for an order that would be a second order, so each hop gets a connection of its
// own. Redirects are followed here, within the origin of the address only, and only
// those that say the request was not carried out (307, 308): after 301, 302 or 303 the
// server may well have taken the order, and the answer is handed back as it is.
const HttpAnswer& WebClient::Post(const std::string& address, const std::string& body) {
    const std::string origin = Origin(address);
    std::string target = address;
    for (long redirects = 0;; ++redirects) {
        Perform(target, &body, true);
        if (answer_.status != 307 && answer_.status != 308) return answer_;
        const std::string next = RedirectAddress();
        if (next.empty()) return answer_;
        if (redirects == kMaxRedirects) return RefuseRedirect("Maximum (15) redirects followed");
        if (Origin(next) != origin || origin.empty())
            return RefuseRedirect("Redirect of a POST away from its https host refused");
        target = next;
    }
}

std::string WebClient::RedirectAddress() const {
    if (answer_.failed || answer_.status < 300 || answer_.status > 399) return "";
    char* location = nullptr;
    GetCurlInfo(handles_->easy.get(), CURLINFO_REDIRECT_URL, &location);
    return location ? location : "";
}

const HttpAnswer& WebClient::RefuseRedirect(const std::string& why) {
    answer_.failed = true;
    answer_.error = why;
    return answer_;
}

const HttpAnswer& WebClient::Perform(const std::string& address, const std::string* body, bool ownConnection) {
    CURL* easy = handles_->easy.get();
    CURLM* multi = handles_->multi.get();
    // Back to libcurl's defaults; the open connection and TLS session stay.
    Libcurl().easy_reset(easy);
    answer_ = HttpAnswer();
    char errorText[CURL_ERROR_SIZE] = "";
    HeaderList headers = RequestHeaders(body, contentType);

    const CURLcode safety = SetSafetyOptions(easy, {address, caFile_, readTimeout_, answerSizeLimit_, ownConnection});
    if (safety != CURLE_OK) {
        answer_.noAnswer = NoAnswer::Other;
        answer_.error =
            std::string("De webclient kan de verbinding niet beveiligen: ") + Libcurl().easy_strerror(safety);
        return answer_;
    }
    SetCurlOption(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    SetCurlOption(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    SetCurlOption(easy, CURLOPT_USERNAME, user.c_str());
    SetCurlOption(easy, CURLOPT_PASSWORD, password.c_str());
    SetCurlOption(easy, CURLOPT_HTTPHEADER, headers.get());
    if (body) {
        SetCurlOption(easy, CURLOPT_POST, 1L);
        SetCurlOption(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        SetCurlOption(easy, CURLOPT_POSTFIELDS, body->data());
    } else {
        SetCurlOption(easy, CURLOPT_HTTPGET, 1L);
    }
    BodySink sink{answer_, answerSizeLimit_};
    SetCurlOption(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    SetCurlOption(easy, CURLOPT_WRITEDATA, &sink);
    SetCurlOption(easy, CURLOPT_HEADERFUNCTION, ReadHeaderLine);
    SetCurlOption(easy, CURLOPT_HEADERDATA, &answer_);
    SetCurlOption(easy, CURLOPT_ERRORBUFFER, errorText);
    SetCurlOption(easy, CURLOPT_NOPROGRESS, 0L);
    SetCurlOption(easy, CURLOPT_XFERINFOFUNCTION, KeepPaintedWhileWaiting);
    SetCurlOption(easy, CURLOPT_NOSIGNAL, 1L);

    // A short poll interval, so that the progress callback repaints the windows often.
    // The read time-out counts from the last byte that moved either way, so a web shop
    // that sends a byte now and then is ended by the total limit only.
    CURLcode result = CURLE_FAILED_INIT;
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + totalLimit_;
    auto lastMoved = started;
    curl_off_t moved = 0;
    bool overtime = false;
    bool idle = false;
    if (Libcurl().multi_add_handle(multi, easy) == CURLM_OK) {
        int running = 1;
        while (running > 0 && Libcurl().multi_perform(multi, &running) == CURLM_OK) {
            if (running == 0) break;
            const auto now = std::chrono::steady_clock::now();
            if (const curl_off_t nowMoved = BytesMoved(easy); nowMoved != moved) {
                moved = nowMoved;
                lastMoved = now;
            }
            overtime = now >= deadline;
            idle = now - lastMoved >= readTimeout_;
            if (overtime || idle) break;
            Libcurl().multi_poll(multi, nullptr, 0, kPaintIntervalMs, nullptr);
        }
        int queued = 0;
        while (CURLMsg* message = Libcurl().multi_info_read(multi, &queued))
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
        Libcurl().multi_remove_handle(multi, easy);
    }
    if (overtime || idle) result = CURLE_OPERATION_TIMEDOUT;
    if (idle && !overtime) {
        std::snprintf(errorText, sizeof errorText, "Operation timed out: no data for %lld seconds",
                      static_cast<long long>(readTimeout_.count()));
    }
    SetCurlOption(easy, CURLOPT_ERRORBUFFER, nullptr);

    long status = 0;
    GetCurlInfo(easy, CURLINFO_RESPONSE_CODE, &status);
    answer_.status = status > 0 ? status : -1;
    long requestBytes = 0;
    curl_off_t bodyBytes = 0;
    GetCurlInfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes);
    GetCurlInfo(easy, CURLINFO_SIZE_UPLOAD_T, &bodyBytes);
    answer_.requestSent = requestBytes > 0 || bodyBytes > 0 || status > 0;
    answer_.failed = result != CURLE_OK || answer_.status >= 400;
    answer_.noAnswer = ClassifyNoAnswer(easy, result);
    if (result != CURLE_OK) {
        answer_.error = errorText[0] ? errorText : Libcurl().easy_strerror(result);
        ReplaceAll(answer_.error, address, MaskedAddress(address));
    }
    if (overtime) {
        answer_.limitNote = "Webverzoek " + MaskedAddress(address) + " afgebroken: het duurde langer dan " +
                            std::to_string(totalLimit_.count() / 1000) + " seconden";
    } else if (result == CURLE_FILESIZE_EXCEEDED || sink.overflowed) {
        answer_.limitNote = "Webverzoek " + MaskedAddress(address) + " afgebroken: het antwoord is groter dan " +
                            std::to_string(answerSizeLimit_) + " bytes";
    }
    return answer_;
}

WebClient& IdHTTP() {
    static WebClient client;
    return client;
}

void ConfigureHttpClient(const std::string& webToken) {
    WebClient& client = IdHTTP();
    client.contentType = "text/html";
    client.user = "25";
    client.password = webToken;
}

std::string MaskedAddress(const std::string& address) {
    size_t query = address.find('?');
    if (query == std::string::npos) return address;
    std::string masked = address.substr(0, query + 1);
    size_t start = query + 1;
    while (start <= address.size()) {
        size_t end = address.find('&', start);
        if (end == std::string::npos) end = address.size();
        std::string pair = address.substr(start, end - start);
        std::string key = pair.substr(0, pair.find('='));
        if (pair.find('=') != std::string::npos && (key == "token" || key == "password")) pair = key + "=***";
        masked += pair;
        if (end < address.size()) masked += '&';
        start = end + 1;
    }
    return masked;
}
