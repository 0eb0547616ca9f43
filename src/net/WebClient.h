// The web client that talks to the web shop: HTTPS over one libcurl handle that keeps
// its TLS connection from one download to the next. Every request verifies the
// certificate chain and host name, speaks HTTP/1.1 (so the status line can be reported),
// follows redirects to https only and sends basic authentication with the request
// itself, never to another host. A POST (an order) goes out once: on a connection of its
// own, never kept or reused, and sent on only after a 307 or 308 (which say it was not
// carried out) and within the same host, since its body carries the web token; any other
// redirect is its answer. A request is bounded in time and in the size of its answer.
// While a request waits the windows keep being painted.
#pragma once

#include "net/NoAnswer.h"

#include <chrono>
#include <memory>
#include <string>

// What one request brought back.
struct HttpAnswer {
    // No answer came (no connection, refused certificate, time-out, refused redirect),
    // or the answer's status is 400 or higher.
    bool failed = true;
    // The status code of the last answer; -1 when none came.
    long status = -1;
    // The last answer's status line, such as "HTTP/1.1 202 Accepted"; empty when none came.
    std::string statusLine;
    // The last answer's body, byte for byte.
    std::string body;
    // Why no answer came, in the words of the network or TLS layer (an address in it has
    // its token masked); empty when one came.
    std::string error;
    NoAnswer noAnswer = NoAnswer::None;
    // Something of the last request went out on a connection, so it may have reached the
    // server. False when it failed before that: name lookup, connecting, the TLS
    // handshake, a refused certificate.
    bool requestSent = false;
    // When a limit of the client ended the request: which, as a line for the day log
    // (the address with its token masked). Empty otherwise.
    std::string limitNote;
};

class WebClient {
public:
    static constexpr std::chrono::seconds kReadTimeout{50};
    // Limits that only a web shop that trickles or floods reaches: a request ends as
    // failed after 10 minutes in all, or when its answer grows beyond 64 MiB. A real
    // article list is a few megabytes and arrives in well under a minute.
    static constexpr std::chrono::milliseconds kTotalLimit{10 * 60 * 1000};
    static constexpr size_t kAnswerSizeLimit = size_t{64} << 20;

    // The per-request settings; ConfigureHttpClient sets them before every request.
    std::string contentType;  // sent with a request body
    std::string user;         // basic authentication
    std::string password;

    // Verification against the system's trusted certificates, read time-out 50 s.
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Tests: trust the certificates of this CA file instead of the system's. Verification
    // itself cannot be turned off.
    void TrustOnlyCaFile(const std::string& caFile);
    // A request fails when no data moved for this long (also the limit for connecting).
    void SetReadTimeout(std::chrono::seconds timeout);
    // Tests: other limits than kTotalLimit and kAnswerSizeLimit.
    void SetLimits(std::chrono::milliseconds total, size_t answerSize);

    // One request; the answer is also kept as LastAnswer(). Nothing of an earlier
    // request carries over except the open connection.
    const HttpAnswer& Get(const std::string& address);
    // A redirect other than 307 or 308 is the answer itself (not failed, its status kept).
    const HttpAnswer& Post(const std::string& address, const std::string& body);
    const HttpAnswer& LastAnswer() const { return answer_; }
    // Closes the connection kept open for the next request.
    void Disconnect();

private:
    struct Handles;
    // ownConnection: a connection of its own, closed afterwards, and no redirect followed.
    const HttpAnswer& Perform(const std::string& address, const std::string* body, bool ownConnection);
    // Where the last answer redirects to; empty when it does not.
    std::string RedirectAddress() const;
    const HttpAnswer& RefuseRedirect(const std::string& why);

    std::unique_ptr<Handles> handles_;
    std::string caFile_;
    std::chrono::seconds readTimeout_;
    std::chrono::milliseconds totalLimit_ = kTotalLimit;
    size_t answerSizeLimit_ = kAnswerSizeLimit;
    HttpAnswer answer_;
};

// The application's one web client.
WebClient& IdHTTP();

// Prepares IdHTTP for the next request: content type "text/html", basic authentication
// with user "25" and the web token (the settings' filtoken), no extra headers. The upload then sets its own
// content type and user.
void ConfigureHttpClient(const std::string& webToken);

// The address with the values of its query keys "token" and "password" shown as "***",
// for messages and logs.
std::string MaskedAddress(const std::string& address);
