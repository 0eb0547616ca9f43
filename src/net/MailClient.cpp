/*
 * Sends one mail, or only checks the login, over SMTP through libcurl. Run builds one easy handle
 * with the safety options, the reply-line callback and the caller's own options. Perform then
 * drives that handle through a multi handle, so whileWaiting and stopRequested are looked at about
 * every 50 ms. An Exchange on the caller's stack carries the attempt: ReadReplyLine and
 * ReadMessage fill its MailOutcome as libcurl calls back, and Finish adds libcurl's result.
 * MailFailureLine turns that outcome into one Dutch line.
 */
#include "net/MailClient.h"

#include "net/Libcurl.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace {
// How often the waiting loop looks up (whileWaiting, stopRequested).
constexpr int kPollIntervalMs = 50;
// A mail that takes longer than this in all is given up, whatever the server does.
constexpr long kTotalLimitSeconds = 10 * 60;

struct EasyDeleter {
    void operator()(CURL* easy) const { Libcurl().easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { Libcurl().multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { Libcurl().slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;

// The state of one attempt that libcurl's callbacks fill in.
struct Exchange {
    // The text being sent, null for a check; ReadMessage copies from it starting at offset sent.
    const std::string* message = nullptr;
    size_t sent = 0;
    // Asked once, just before the first byte of data; a null or empty function lets the data go.
    const std::function<bool()>* beforeData = nullptr;
    std::string pendingLines;  // the lines of a reply of several lines, so far
    MailOutcome outcome;
};

// libcurl hands every reply line of the server to the header callback. The reply that
// tells is kept: the first after the message's data, else the first refusal, else the
// last (what the server says to the goodbye after a refusal does not count).
size_t ReadReplyLine(char* data, size_t size, size_t count, void* exchange) {
    auto& state = *static_cast<Exchange*>(exchange);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // Lines that are no reply (shorter than three characters or without a leading digit) are
    // skipped but still reported as taken, because returning less than size * count makes libcurl
    // fail the transfer.
    if (line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[0]))) return size * count;
    // Continuation lines such as "250-SIZE" are gathered with the closing "250 OK" into one reply,
    // joined by a blank.
    state.pendingLines += (state.pendingLines.empty() ? "" : " ") + std::string(line);
    if (line.size() > 3 && line[3] == '-') return size * count;  // more lines follow
    const std::string reply = std::move(state.pendingLines);
    state.pendingLines.clear();
    MailOutcome& outcome = state.outcome;
    // Before data, a reply below 400 is overwritten by the next, so the last one stays; the first
    // reply of 400 or more stops that. After data, only the first reply is taken, because
    // recording it sets finalReply. Example: with 550 to RCPT, the goodbye's 221 is ignored.
    const bool decided = outcome.dataSent ? outcome.finalReply : outcome.replyCode >= 400;
    if (decided) return size * count;
    outcome.reply = reply;
    outcome.replyCode = std::atoi(reply.substr(0, 3).c_str());
    outcome.finalReply = outcome.dataSent;
    return size * count;
}

size_t ReadMessage(char* buffer, size_t size, size_t count, void* exchange) {
    auto& state = *static_cast<Exchange*>(exchange);
    // The first call comes just before any data leaves. dataSent is set before the first byte is
    // copied, so from this point on the server may hold the message.
    if (!state.outcome.dataSent) {
        // Aborting here makes libcurl end the transfer before any byte of the message is sent.
        if (state.beforeData && *state.beforeData && !(*state.beforeData)()) return CURL_READFUNC_ABORT;
        state.outcome.dataSent = true;
    }
    // Copies as much as fits in libcurl's buffer. When sent reaches the size, it returns 0, which
    // ends the data. Example: 40000 bytes through a 16384-byte buffer go as 16384, 16384, 7232,
    // then 0.
    const size_t chunk = std::min(size * count, state.message->size() - state.sent);
    state.message->copy(buffer, chunk, state.sent);
    state.sent += chunk;
    return chunk;
}

// Empty means the system's CA store; only TrustOnlyMailCaFile sets it.
std::string trustedCaFile;

std::string Address(const MailServer& server) {
    return std::string(server.implicitTls ? "smtps://" : "smtp://") + server.host + ":" + std::to_string(server.port);
}

// What the connection's safety rests on: smtp(s) only, TLS 1.2 or later required (STARTTLS
// on a plain port), the certificate chain and host name verified, no proxy from the
// environment, and time limits.
CURLcode SetSafetyOptions(CURL* easy, const MailServer& server, const std::string& address) {
    CURLcode code = CURLE_OK;
    // Each option is set only while every earlier one succeeded. The first refusal is returned,
    // and no option after it is set.
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = SetCurlOption(easy, option, value);
    };
    set(CURLOPT_URL, address.c_str());
    set(CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // CAPATH is cleared as well, so only the given file's certificates are trusted and no system
    // directory besides it.
    if (!trustedCaFile.empty()) {
        set(CURLOPT_CAINFO, trustedCaFile.c_str());
        set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    set(CURLOPT_PROXY, "");
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(server.timeout.count()));
    set(CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(server.timeout.count()));
    // A server that stops taking the message's data is given up after the same time.
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(server.timeout.count()));
    set(CURLOPT_TIMEOUT, kTotalLimitSeconds);
    // Without a user, no login is attempted.
    if (!server.user.empty()) {
        set(CURLOPT_USERNAME, server.user.c_str());
        set(CURLOPT_PASSWORD, server.password.c_str());
    }
    return code;
}

// Runs the transfer, looking up every few milliseconds; returns libcurl's result.
CURLcode Perform(CURL* easy, const MailServer& server) {
    // A multi handle instead of one blocking call lets the loop call whileWaiting and check
    // stopRequested between polls of at most 50 ms.
    std::unique_ptr<CURLM, MultiDeleter> multi(Libcurl().multi_init());
    if (!multi || Libcurl().multi_add_handle(multi.get(), easy) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
    // Stays the result when the loop ends by stopRequested or by a multi error, because then no
    // done message for this handle is found.
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int running = 1;
    while (running > 0 && Libcurl().multi_perform(multi.get(), &running) == CURLM_OK) {
        // Leaves right after the last perform, so a finished transfer does not wait one more poll.
        if (running == 0) break;
        if (server.stopRequested && server.stopRequested()) break;
        if (server.whileWaiting) server.whileWaiting();
        Libcurl().multi_poll(multi.get(), nullptr, 0, kPollIntervalMs, nullptr);
    }
    int queued = 0;
    while (CURLMsg* done = Libcurl().multi_info_read(multi.get(), &queued))
        if (done->msg == CURLMSG_DONE && done->easy_handle == easy) result = done->data.result;
    // Detached before the multi handle is cleaned up on return; the easy handle stays with its
    // owner in Run.
    Libcurl().multi_remove_handle(multi.get(), easy);
    return result;
}

// On success nothing more is set. On failure, errorText (libcurl's detailed words) is preferred
// over the generic text for the code.
void Finish(Exchange& state, CURL* easy, CURLcode result, const char* errorText) {
    MailOutcome& outcome = state.outcome;
    outcome.ok = result == CURLE_OK;
    if (outcome.ok) return;
    outcome.noAnswer = ClassifyNoAnswer(easy, result);
    outcome.noStartTls = result == CURLE_USE_SSL_FAILED;
    outcome.loginRefused = result == CURLE_LOGIN_DENIED;
    outcome.error = errorText[0] ? errorText : Libcurl().easy_strerror(result);
}

MailOutcome Run(const MailServer& server, Exchange& state, const std::function<void(CURL*)>& configure) {
    StartLibcurlOnce();
    // The host is checked before any handle is made, so a name that could alter the address never
    // reaches the URL.
    if (!IsMailHostName(server.host)) {
        state.outcome.noAnswer = NoAnswer::UnknownHost;
        state.outcome.error = "not a host name";
        return state.outcome;
    }
    Easy easy(Libcurl().easy_init());
    if (!easy) throw std::runtime_error("libcurl cannot make a mail client");
    char errorText[CURL_ERROR_SIZE] = "";
    const std::string address = Address(server);
    // When any safety option is refused, the attempt ends before a connection is tried, so the
    // transfer never runs without all of them.
    if (const CURLcode refused = SetSafetyOptions(easy.get(), server, address); refused != CURLE_OK) {
        state.outcome.noAnswer = NoAnswer::Other;
        state.outcome.error =
            std::string("De mailclient kan de verbinding niet beveiligen: ") + Libcurl().easy_strerror(refused);
        return state.outcome;
    }
    // errorText lives in this frame, so its pointer is taken off the handle again before Run
    // returns.
    SetCurlOption(easy.get(), CURLOPT_ERRORBUFFER, errorText);
    SetCurlOption(easy.get(), CURLOPT_HEADERFUNCTION, ReadReplyLine);
    SetCurlOption(easy.get(), CURLOPT_HEADERDATA, &state);
    // The caller's options come after the header callback, whose Exchange pointer is already in
    // place.
    configure(easy.get());
    const CURLcode result = Perform(easy.get(), server);
    Finish(state, easy.get(), result, errorText);
    SetCurlOption(easy.get(), CURLOPT_ERRORBUFFER, nullptr);
    return state.outcome;
}
}  // namespace

// Only port 465 gets implicit TLS; every other port goes by STARTTLS. The timeout and the
// callbacks keep their defaults.
MailServer MailServerAt(const std::string& host, int port, const std::string& user, const std::string& password) {
    MailServer server;
    server.host = host;
    server.port = port;
    server.implicitTls = port == kImplicitTlsPort;
    server.user = user;
    server.password = password;
    return server;
}

void TrustOnlyMailCaFile(const std::string& caFile) { trustedCaFile = caFile; }

// Example: "smtp.host-1.nl" passes, while "a/b", "a:25" and "-x" fail, so no path, port or user
// can be slipped into the address. 253 characters is the longest DNS name.
bool IsMailHostName(const std::string& host) {
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-') return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    return true;
}

MailOutcome CheckMailServer(const MailServer& server) {
    Exchange state;
    // With CONNECT_ONLY, libcurl connects, starts TLS and logs in, then stops without sending
    // mail.
    return Run(server, state, [](CURL* easy) { SetCurlOption(easy, CURLOPT_CONNECT_ONLY, 1L); });
}

MailOutcome SendMail(const MailServer& server, const std::string& from, const std::string& to,
                     const std::string& message, const std::function<bool()>& beforeData) {
    Exchange state;
    state.message = &message;
    state.beforeData = &beforeData;
    // SMTP takes addresses in angle brackets in MAIL FROM and RCPT TO.
    const std::string mailFrom = "<" + from + ">";
    // A one-recipient list owned here; it outlives Run because libcurl reads it during the
    // transfer.
    List recipients(Libcurl().slist_append(nullptr, ("<" + to + ">").c_str()));
    if (!recipients) throw std::runtime_error("libcurl cannot make a mail client");
    return Run(server, state, [&](CURL* easy) {
        SetCurlOption(easy, CURLOPT_MAIL_FROM, mailFrom.c_str());
        SetCurlOption(easy, CURLOPT_MAIL_RCPT, recipients.get());
        SetCurlOption(easy, CURLOPT_UPLOAD, 1L);
        SetCurlOption(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
        SetCurlOption(easy, CURLOPT_READFUNCTION, ReadMessage);
        SetCurlOption(easy, CURLOPT_READDATA, &state);
    });
}

// Checks run from most to least specific. It starts with data that went out without a final reply,
// since the server may have the mail anyway. Then come a refused certificate, the network kinds,
// STARTTLS, login, a server refusal, and libcurl's own words last.
std::string MailFailureLine(const MailOutcome& outcome, const MailServer& server) {
    if (outcome.ok) return "";
    const std::string where = server.host + ":" + std::to_string(server.port);
    if (outcome.dataSent && !outcome.finalReply)
        return "Geen antwoord van de mailserver nadat de e-mail verstuurd was (" + outcome.error + ")";
    if (const std::optional<std::string> certificate = CertificateRefusedLine(outcome.noAnswer, server.host))
        return *certificate;
    switch (outcome.noAnswer) {
        case NoAnswer::UnknownHost:
            return "De mailserver " + server.host + " is niet gevonden: die naam is onbekend";
        case NoAnswer::Refused:
            return "Geen verbinding met " + where + ": de verbinding wordt geweigerd";
        case NoAnswer::TimedOut:
            return "Geen verbinding met " + where + ": de mailserver antwoordt niet binnen de wachttijd";
        default:
            break;
    }
    if (outcome.noStartTls)
        return "De mailserver " + where +
               " biedt geen versleutelde verbinding (STARTTLS) aan; zonder versleuteling wordt niets verstuurd";
    if (outcome.loginRefused) return "De mailserver weigert Gebruiker of Wachtwoord: " + outcome.reply;
    // Example: a 550 to RCPT gives "De mailserver antwoordt: 550 ..." with the server's text.
    if (outcome.replyCode >= 400) return "De mailserver antwoordt: " + outcome.reply;
    return "De mailserver " + where + " gaf een fout: " + outcome.error;
}
