// An in-process web shop peer for tests and demos: an HTTPS server on
// 127.0.0.1 offering the four web shop endpoints, with switchable faults.
#pragma once

#include "webshop-sim/basic_auth.h"
#include "webshop-sim/order_answer.h"
#include "webshop-sim/order_file.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace webshopsim {

// What the web shop needs to run: its TLS identity, where its data lie, where
// it keeps what it receives, and the web user and token it accepts.
struct Config {
    std::filesystem::path certFile;        // server certificate, PEM
    std::filesystem::path keyFile;         // its private key, PEM
    std::filesystem::path dataFolder;      // the files of data_folder.h
    std::filesystem::path receivedFolder;  // every order body is kept here
    std::string user;                      // the van's web user (filuser)
    std::string token;                     // the van's web token (filtoken)
};

// The four endpoints under /site/api/.
enum class Endpoint {
    Order,        // POST busxml.php
    ArticleList,  // GET csvget.php
    Info,         // GET retrieveinfo.php (type 7 customers, 8 van stock)
    OrderInfo,    // GET orderinfo.php, the page a browser opens
};

// While set, every request to /site/api/<name> is answered with this status
// and Location targetBase + "/moved/site/api/<name>" + the original query;
// the endpoints answer normally under /moved/site/api/.
struct Redirect {
    int status = 302;
    std::string targetBase;  // e.g. "https://localhost:<port>"
};

// A download answer made while it is sent, never held whole: status 200 and `bytes`
// filler bytes, `chunk` at a time with a pause after each, under a Content-Length or
// chunked. A web shop that floods (gigabytes) or trickles (a byte now and then).
struct StreamedAnswer {
    std::uint64_t bytes = 0;
    std::size_t chunk = 64 * 1024;
    std::chrono::milliseconds pause{0};
    bool announceLength = true;
};

// One request that reached an endpoint, whatever its outcome.
struct ReceivedRequest {
    Endpoint endpoint = Endpoint::Order;
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
    std::optional<Credentials> auth;                         // basic authentication
    int status = 0;                                          // the status answered
};

// One body posted to the order endpoint (redirected posts excluded).
struct ReceivedOrder {
    std::string body;               // byte for byte as received
    std::filesystem::path savedAs;  // its copy in the received folder
    std::string contentType;
    std::optional<Credentials> auth;
    std::vector<std::string> queryKeys;
    std::optional<ParsedOrder> order;  // when the body is a valid order file
    int status = 0;                    // the status answered; 0 when the connection was dropped
    bool placed = false;               // the web shop took the order: answered 200, or
                                       // another status after it (SetStatusAfterStoring)
    std::string refusal;               // why it was refused or not taken; empty when placed
    std::string answer;                // the answer body sent
};

class WebshopSim {
public:
    explicit WebshopSim(Config config);
    ~WebshopSim();  // stops the server
    WebshopSim(const WebshopSim&) = delete;
    WebshopSim& operator=(const WebshopSim&) = delete;

    // Starts serving on 127.0.0.1:port (0 picks a free port) in a background
    // thread; returns the port. Throws std::runtime_error when the certificate
    // or key cannot be loaded or the port cannot be bound, or when running.
    int Start(int port = 0);
    // Stops serving and waits for the server thread; cuts a stall short.
    void Stop();
    // The port served, 0 when stopped.
    int Port() const;
    // "https://127.0.0.1:<port>".
    std::string BaseUrl() const;

    // Faults, settable from any thread at any time; each applies to requests
    // that arrive afterwards.
    // Status instead of 200 for an accepted order (0 = 200 with the answer); the order is
    // not taken.
    void SetOrderStatus(int status);
    // Answers a valid order posted to /site/api/ with this status instead of 200, once the
    // order has been dealt with as the status says (0 ends it): a 4xx refuses it; a 307 or
    // 308 sends it on, not taken, to the same endpoint under /moved/ (where it is taken as
    // usual); any other status comes after the order was taken and placed, as a gateway
    // that fails once the order is in does, and a redirect among them points to /moved/.
    void SetStatusAfterStoring(int status);
    // Status instead of 200 for the two downloads (0 = 200 with the data).
    void SetDownloadStatus(int status);
    // Waits this long before answering any request.
    void SetStall(std::chrono::milliseconds stall);
    // A mistake in the answer to an accepted order.
    void SetAnswerFault(AnswerFault fault);
    // Answers the downloads with status 200 and an empty body.
    void SetEmptyDownloads(bool empty);
    // Answers the downloads with status 200 and exactly this body, in place of the data
    // files (a broken information document, say); std::nullopt ends it.
    void SetDownloadBody(std::optional<std::string> body);
    // Answers the downloads with a streamed body (see StreamedAnswer); std::nullopt ends it.
    void SetStreamedDownloads(std::optional<StreamedAnswer> answer);
    // Redirects the endpoints (see Redirect); std::nullopt ends it.
    void SetRedirect(std::optional<Redirect> redirect);
    // Reads each order's body, keeps it (status 0), then drops the connection without
    // answering, as a crashing server or a broken mobile link does; also on a connection
    // that an earlier request kept alive.
    void SetDropOrders(bool drop);
    // Back to normal answers.
    void ClearFaults();

    // What was received so far, oldest first.
    std::vector<ReceivedOrder> Orders() const;
    std::vector<ReceivedRequest> Requests() const;
    int RequestCount(Endpoint endpoint) const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace webshopsim
