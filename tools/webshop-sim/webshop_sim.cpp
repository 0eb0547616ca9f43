// The web shop peer: routes, authentication and query checks, the order
// endpoint's reading and answering, the downloads, and the fault switches.
#include "webshop-sim/webshop_sim.h"

#include "webshop-sim/data_folder.h"
#include "webshop-sim/file_bytes.h"
#include "webshop-sim/info_document.h"
#include "webshop-sim/markup_text.h"

#include <httplib.h>
#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <functional>
#include <mutex>
#include <openssl/ssl.h>
#include <set>
#include <stdexcept>
#include <thread>

namespace webshopsim {
namespace {

// Every answer is labelled ISO-8859-1. Plain text carries refusals and fixed or streamed download
// bodies. XML carries accepted order answers and info documents.
constexpr const char* kLatin1Text = "text/plain; charset=iso-8859-1";
constexpr const char* kLatin1Xml = "text/xml; charset=iso-8859-1";
// The fixed user that the van's downloads authenticate with.
constexpr const char* kDownloadUser = "25";

// The switchable faults; a copy is taken when a request arrives.
struct Faults {
    int orderStatus = 0;
    int statusAfterStoring = 0;
    int downloadStatus = 0;
    std::chrono::milliseconds stall{0};
    AnswerFault answerFault = AnswerFault::None;
    // AnswerDownload tests the download faults in the order downloadStatus, emptyDownloads,
    // downloadBody, streamedDownloads, so when several are set the first one wins.
    bool emptyDownloads = false;
    std::optional<std::string> downloadBody;
    std::optional<StreamedAnswer> streamedDownloads;
    std::optional<Redirect> redirect;
    bool dropOrders = false;
};

// The basic authentication a request came with, if it is readable.
std::optional<Credentials> RequestAuth(const httplib::Request& request) {
    // A request without the header gives nullopt, which never equals the expected Credentials, so
    // every check built on it answers 401.
    if (!request.has_header("Authorization")) return std::nullopt;
    return ParseBasicAuthorization(request.get_header_value("Authorization"));
}

// The decoded query pairs of a request.
std::vector<std::pair<std::string, std::string>> RequestQuery(const httplib::Request& request) {
    // params is a std::multimap, so the pairs come out sorted by key, and a repeated key appears
    // once for each time it was sent.
    return {request.params.begin(), request.params.end()};
}

// True when the query holds exactly these keys, each once.
bool HasQueryKeys(const httplib::Request& request, const std::set<std::string>& keys) {
    // Example with keys {username, token}: username=a&token=b&token=c gives three params against
    // two keys and fails. username=a&extra=b has the right size, but token counts 0, so it fails
    // too.
    if (request.params.size() != keys.size()) return false;
    return std::all_of(keys.begin(), keys.end(),
                       [&](const std::string& key) { return request.params.count(key) == 1; });
}

// The text that the van sends as the order's content type, blanks and case aside.
bool IsOrderContentType(std::string contentType) {
    // Only spaces are dropped before lowering, so "Text/XML; Charset=ISO-8859-1" matches, while a
    // tab or a quoted charset value does not.
    std::erase(contentType, ' ');
    std::transform(contentType.begin(), contentType.end(), contentType.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return contentType == "text/xml;charset=iso-8859-1";
}

// A refusal: the status with its reason as a one-line text body.
void Refuse(httplib::Response& response, int status, const std::string& reason) {
    response.status = status;
    // A 401 carries the Basic challenge, so a client that sent no credentials learns the scheme to
    // use.
    if (status == 401) response.set_header("WWW-Authenticate", "Basic realm=\"webshop\"");
    response.set_content(reason + "\r\n", kLatin1Text);
}

}  // namespace

// httplib runs the handlers on its own worker threads while the test thread sets faults and reads
// results, so all shared state here goes through mutex_.
class WebshopSim::Impl {
public:
    explicit Impl(Config config) : config_(std::move(config)) {}

    int Start(int port);
    void Stop();
    int Port() const;

    // Runs change under the lock, for the fault setters.
    template <typename Change>
    void ChangeFaults(Change change) {
        std::lock_guard lock(mutex_);
        change(faults_);
    }
    // Orders and Requests return copies taken under the lock, so callers can read them while
    // requests keep arriving.
    std::vector<ReceivedOrder> Orders() const;
    std::vector<ReceivedRequest> Requests() const;
    int RequestCount(Endpoint endpoint) const;

private:
    void AddRoutes(httplib::Server& server);
    void Serve(Endpoint endpoint, bool redirectable, const httplib::Request& request, httplib::Response& response);
    void Stall(std::chrono::milliseconds stall);
    void AnswerStreamed(httplib::Response& response, const StreamedAnswer& streamed);
    void AnswerOrder(const httplib::Request& request, httplib::Response& response, const Faults& faults);
    void DecideOrder(ReceivedOrder& received, const Faults& faults);
    void Place(ReceivedOrder& received, const Faults& faults);
    void AnswerArticleList(const httplib::Request& request, httplib::Response& response, const Faults& faults);
    void AnswerInfo(const httplib::Request& request, httplib::Response& response, const Faults& faults);
    void AnswerOrderInfo(const httplib::Request& request, httplib::Response& response);
    bool RefuseDownloadRequest(const httplib::Request& request, httplib::Response& response,
                               const std::set<std::string>& keys);
    void AnswerDownload(httplib::Response& response, const Faults& faults, const std::filesystem::path& file,
                        const std::function<void(const std::string&)>& answerData);
    std::filesystem::path SaveOrderBody(const std::string& body);

    const Config config_;
    // Guards faults_, stopping_, orders_, requests_ and both counters; it is mutable so the const
    // getters can lock it.
    mutable std::mutex mutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    Faults faults_;
    std::vector<ReceivedOrder> orders_;
    std::vector<ReceivedRequest> requests_;
    // Counts only placed orders, which gives web order numbers 1, 2, 3 across both prefixes. It is
    // never reset.
    int acceptedOrders_ = 0;
    // The last number used in a saved body's name. It survives Stop and Start, so names keep
    // rising.
    int savedBodies_ = 0;
    // Non-null exactly while started; Start and Stop both test it.
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

int WebshopSim::Impl::Start(int port) {
    // Start throws while a server exists; once Stop has reset it, Start may run again.
    if (server_) throw std::runtime_error("the web shop is already running");
    // Made before serving, so SaveOrderBody can write the first body at once.
    std::filesystem::create_directories(config_.receivedFolder);
    auto server = std::make_unique<httplib::SSLServer>(config_.certFile.c_str(), config_.keyFile.c_str());
    // is_valid is false when the certificate or key could not be loaded into the TLS context.
    if (!server->is_valid()) {
        throw std::runtime_error("cannot load certificate " + config_.certFile.string() + " with key " +
                                 config_.keyFile.string());
    }
    AddRoutes(*server);
    // As a production web server does: small answers leave at once, and a client may keep
    // its connection for a whole upload.
    server->set_tcp_nodelay(true);
    server->set_keep_alive_max_count(1000);
    // bind_to_any_port returns the chosen port or -1, and bind_to_port returns a bool. Both map
    // onto bound, with -1 for failure; binding 8443 gives 8443.
    const int bound =
        port == 0 ? server->bind_to_any_port("127.0.0.1") : (server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    {
        std::lock_guard lock(mutex_);
        // Cleared so that a restart after Stop does not find stopping_ still true and cut every
        // stall short.
        stopping_ = false;
    }
    server_ = std::move(server);
    port_ = bound;
    // Shared with the thread, so the wait loop below also ends when listen_after_bind returns
    // without ever running.
    auto listenEnded = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([server = server_.get(), listenEnded] {
        // A client that leaves in the middle of a long answer must not end the process: the
        // server's threads (which inherit this mask) see EPIPE instead of SIGPIPE.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        server->listen_after_bind();
        *listenEnded = true;
    });
    // stop() only takes effect once the accept loop runs.
    while (!server_->is_running() && !*listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

// Returning here when not started lets the destructor call Stop unconditionally.
void WebshopSim::Impl::Stop() {
    if (!server_) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock before notify_all, so a waiter checking its predicate cannot miss it.
        stopping_ = true;
    }
    // The waiters are woken first so that handlers sitting in Stall, or between streamed chunks,
    // finish. The server thread only ends after its handlers do, so the join could otherwise last
    // a whole stall.
    stopSignal_.notify_all();
    server_->stop();
    thread_.join();
    server_.reset();
    port_ = 0;
}

int WebshopSim::Impl::Port() const { return port_; }

void WebshopSim::Impl::AddRoutes(httplib::Server& server) {
    // Each endpoint is routed twice. Under /site/api/ SetRedirect applies; under /moved/site/api/,
    // the target of every redirect, it does not.
    for (const bool redirectable : {true, false}) {
        const std::string prefix = redirectable ? "/site/api/" : "/moved/site/api/";
        const auto route = [this, redirectable](Endpoint endpoint) {
            return [this, redirectable, endpoint](const httplib::Request& request, httplib::Response& response) {
                Serve(endpoint, redirectable, request, response);
            };
        };
        // httplib patterns are regular expressions, hence the escaped dots. Only POST reaches the
        // order endpoint, and only GET reaches the others.
        server.Post(prefix + "busxml\\.php", route(Endpoint::Order));
        server.Get(prefix + "csvget\\.php", route(Endpoint::ArticleList));
        server.Get(prefix + "retrieveinfo\\.php", route(Endpoint::Info));
        server.Get(prefix + "orderinfo\\.php", route(Endpoint::OrderInfo));
    }
    // Any exception from a handler, such as a failed write of an order body, becomes a 500 whose
    // body is the exception's message.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Refuse(response, 500, e.what());
        } catch (...) {
            Refuse(response, 500, "unknown failure");
        }
    });
}

void WebshopSim::Impl::Serve(Endpoint endpoint, bool redirectable, const httplib::Request& request,
                             httplib::Response& response) {
    Faults faults;
    {
        std::lock_guard lock(mutex_);
        // The copy lets the rest of the request run without the lock; a setter called mid-request
        // only affects later requests.
        faults = faults_;
    }
    // The stall comes before routing, so it also delays redirects and refusals.
    Stall(faults.stall);
    if (redirectable && faults.redirect) {
        response.set_redirect(faults.redirect->targetBase + "/moved" + request.target, faults.redirect->status);
    } else {
        switch (endpoint) {
            case Endpoint::Order:
                // Under /moved/ an order is taken as usual.
                if (!redirectable) faults.statusAfterStoring = 0;
                AnswerOrder(request, response, faults);
                break;
            case Endpoint::ArticleList:
                AnswerArticleList(request, response, faults);
                break;
            case Endpoint::Info:
                AnswerInfo(request, response, faults);
                break;
            case Endpoint::OrderInfo:
                AnswerOrderInfo(request, response);
                break;
        }
    }
    {
        // Recorded after the answer is decided, so status is the one sent. Every request is
        // recorded, whether redirected, refused or dropped.
        std::lock_guard lock(mutex_);
        requests_.push_back(
            {endpoint, request.method, request.path, RequestQuery(request), RequestAuth(request), response.status});
    }
    // Only once the order is counted: the client learns of the drop at once. The answer that
    // the server still writes goes nowhere.
    if (endpoint == Endpoint::Order && faults.dropOrders && !(redirectable && faults.redirect)) {
        ::shutdown(SSL_get_fd(request.ssl), SHUT_RDWR);
    }
}

void WebshopSim::Impl::Stall(std::chrono::milliseconds stall) {
    // A zero or negative stall returns without touching the lock.
    if (stall.count() <= 0) return;
    std::unique_lock lock(mutex_);
    // wait_for releases mutex_ while it waits, so other requests and setters go on. It returns
    // early once Stop sets stopping_.
    stopSignal_.wait_for(lock, stall, [this] { return stopping_; });
}

// Sends the filler a chunk at a time; ends when it is all sent, the client has gone or
// the web shop stops.
void WebshopSim::Impl::AnswerStreamed(httplib::Response& response, const StreamedAnswer& streamed) {
    response.status = 200;
    // Each call sends min(chunk, bytes - offset) bytes of '#'; bytes 150000 with chunk 65536 sends
    // 65536, 65536, then 18928. Returning false ends the answer: sink.write fails once the client
    // has gone, and the check after the pause fails once stopping.
    const auto send = [this, streamed](std::size_t offset, httplib::DataSink& sink) {
        const std::string filler(
            static_cast<std::size_t>(std::min<std::uint64_t>(streamed.chunk, streamed.bytes - offset)), '#');
        if (!sink.write(filler.data(), filler.size())) return false;
        Stall(streamed.pause);
        std::lock_guard lock(mutex_);
        return !stopping_;
    };
    // With announceLength, Content-Length is bytes and httplib asks for data until offset reaches
    // it. Otherwise the answer is chunked and the provider signals the end itself with done.
    if (streamed.announceLength) {
        response.set_content_provider(
            static_cast<std::size_t>(streamed.bytes), kLatin1Text,
            [send](std::size_t offset, std::size_t, httplib::DataSink& sink) { return send(offset, sink); });
    } else {
        response.set_chunked_content_provider(kLatin1Text,
                                              [send, streamed](std::size_t offset, httplib::DataSink& sink) {
                                                  // offset equals bytes right after the last chunk, so
                                                  // this call only closes the chunked body.
                                                  if (offset >= streamed.bytes) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  return send(offset, sink);
                                              });
    }
}

void WebshopSim::Impl::AnswerOrder(const httplib::Request& request, httplib::Response& response, const Faults& faults) {
    ReceivedOrder received;
    received.body = request.body;
    // Saved before any check, so refused and dropped orders also keep their copy in the received
    // folder.
    received.savedAs = SaveOrderBody(request.body);
    received.contentType = request.get_header_value("Content-Type");
    received.auth = RequestAuth(request);
    for (const auto& [key, value] : request.params) received.queryKeys.push_back(key);
    // A dropped order keeps status 0 and is neither parsed nor placed; Serve then shuts the
    // socket.
    if (faults.dropOrders) {
        received.refusal = "dropped the connection without an answer";
        std::lock_guard lock(mutex_);
        orders_.push_back(std::move(received));
        return;
    }
    DecideOrder(received, faults);
    response.status = received.status;
    if (received.status == 401) response.set_header("WWW-Authenticate", "Basic realm=\"webshop\"");
    // This covers the 307 and 308 refused in DecideOrder and any other 3xx answered after placing.
    // The relative Location is the same path and query under /moved.
    if (received.status >= 300 && received.status < 400)
        response.set_redirect("/moved" + request.target, received.status);
    // Only a 200 carries the XML order answer; every other status sends its one-line text.
    response.set_content(received.answer, received.status == 200 ? kLatin1Xml : kLatin1Text);
    std::lock_guard lock(mutex_);
    orders_.push_back(std::move(received));
}

// Checks the order request in the order a web shop would: who sends it, how,
// whether the body is an order file, whether its password is the token.
void WebshopSim::Impl::DecideOrder(ReceivedOrder& received, const Faults& faults) {
    // Each refusal sets the status, the reason and a one-line answer made of the reason; placed
    // stays false.
    const auto refuse = [&](int status, std::string reason) {
        received.status = status;
        received.refusal = std::move(reason);
        received.answer = received.refusal + "\r\n";
    };
    // The basic authentication must be the configured user with the token as password; a missing
    // header fails here too.
    if (received.auth != Credentials{config_.user, config_.token}) {
        return refuse(401, "wrong or missing basic authentication");
    }
    // Before the query: a form content type would have turned the body into query keys.
    if (!IsOrderContentType(received.contentType)) {
        return refuse(415, "content type must be text/xml;charset=iso-8859-1, not " + received.contentType);
    }
    // Any query key is refused, even one with an empty value.
    if (!received.queryKeys.empty()) return refuse(400, "the order interface takes no query");
    try {
        // A body that is not a valid order file throws OrderFormatError, and its message becomes
        // the 400 body.
        received.order = ParseOrderFile(received.body);
    } catch (const OrderFormatError& error) {
        return refuse(400, error.what());
    }
    // The token is checked twice: as the basic password and as the password inside the order file.
    if (received.order->password != config_.token) return refuse(401, "the order's password is not the token");
    // Any nonzero orderStatus, 200 included, ends here without placing, after every other check
    // has passed.
    if (faults.orderStatus != 0) return refuse(faults.orderStatus, "order not processed");
    const int after = faults.statusAfterStoring;
    // Worked cases for after: 404 refuses without placing; 307 refuses and AnswerOrder redirects
    // to /moved/; 503 or 302 place the order with the next number, then answer that status with a
    // text body, and 302 also redirects.
    if (after >= 400 && after < 500) return refuse(after, "order refused");
    if (after == 307 || after == 308) return refuse(after, "order sent on to /moved/ without taking it");
    Place(received, faults);
    // Place set 200 and the XML answer; a nonzero after replaces both, while placed stays true.
    if (after != 0) {
        received.status = after;
        received.answer = "order placed, then answered with status " + std::to_string(after) + "\r\n";
    }
}

// Takes the order: it gets the next web order number and its answer.
void WebshopSim::Impl::Place(ReceivedOrder& received, const Faults& faults) {
    int webOrderNumber = 0;
    {
        std::lock_guard lock(mutex_);
        // Taken under the lock so that concurrent orders get distinct numbers; the first placed
        // order is 1.
        webOrderNumber = ++acceptedOrders_;
    }
    received.status = 200;
    received.placed = true;
    received.answer = BuildOrderAnswer(*received.order, webOrderNumber, faults.answerFault);
}

// Keeps the body byte for byte under the next free name order-NNNN.xml.
std::filesystem::path WebshopSim::Impl::SaveOrderBody(const std::string& body) {
    std::filesystem::path path;
    {
        std::lock_guard lock(mutex_);
        // Names count up from order-0001.xml. %04d only pads, so after order-9999.xml comes
        // order-10000.xml. Names already present, say from an earlier run into the same folder,
        // are skipped rather than overwritten.
        do {
            char name[32];
            std::snprintf(name, sizeof name, "order-%04d.xml", ++savedBodies_);
            path = config_.receivedFolder / name;
        } while (std::filesystem::exists(path));
        // Writing under the lock keeps two concurrent orders from claiming the same free name.
        WriteFileBytes(path, body);
    }
    return path;
}

// Refuses a download request with wrong authentication (401), query keys (400)
// or user and token in the query (401); true when it refused.
bool WebshopSim::Impl::RefuseDownloadRequest(const httplib::Request& request, httplib::Response& response,
                                             const std::set<std::string>& keys) {
    // Downloads authenticate as the fixed user with the token as password, then carry the
    // configured user and token again in the query; both must match.
    if (RequestAuth(request) != Credentials{kDownloadUser, config_.token}) {
        Refuse(response, 401, "wrong or missing basic authentication");
    } else if (!HasQueryKeys(request, keys)) {
        Refuse(response, 400, "wrong query keys");
    } else if (request.get_param_value("username") != config_.user ||
               request.get_param_value("token") != config_.token) {
        Refuse(response, 401, "unknown username or token");
    } else {
        return false;
    }
    return true;
}

// The download's answer: a fault status, an empty body, or the data file
// handed to answerData; a missing data file gives 404.
void WebshopSim::Impl::AnswerDownload(httplib::Response& response, const Faults& faults,
                                      const std::filesystem::path& file,
                                      const std::function<void(const std::string&)>& answerData) {
    // The request checks run before any of these faults, so a badly authenticated download gets
    // 401 even while a fault is set.
    if (faults.downloadStatus != 0) return Refuse(response, faults.downloadStatus, "download not available");
    if (faults.emptyDownloads) {
        response.status = 200;
        return response.set_content("", kLatin1Text);
    }
    if (faults.downloadBody) {
        response.status = 200;
        return response.set_content(*faults.downloadBody, kLatin1Text);
    }
    if (faults.streamedDownloads) return AnswerStreamed(response, *faults.streamedDownloads);
    // ReadFileBytes yields nothing for a missing file, which becomes a 404 naming the path.
    const auto data = ReadFileBytes(file);
    if (!data) return Refuse(response, 404, "no data file " + file.string());
    response.status = 200;
    answerData(*data);
}

void WebshopSim::Impl::AnswerArticleList(const httplib::Request& request, httplib::Response& response,
                                         const Faults& faults) {
    if (RefuseDownloadRequest(request, response, {"username", "token"})) return;
    AnswerDownload(response, faults, config_.dataFolder / kArticleListFile,
                   [&](const std::string& data) { response.set_content(data, "text/csv; charset=iso-8859-1"); });
}

void WebshopSim::Impl::AnswerInfo(const httplib::Request& request, httplib::Response& response, const Faults& faults) {
    if (RefuseDownloadRequest(request, response, {"username", "token", "type", "truncate"})) return;
    const std::string type = request.get_param_value("type");
    // Compared as text, so "07" or " 7" is refused; this also guarantees that std::stoi below
    // succeeds.
    if (type != "7" && type != "8") return Refuse(response, 400, "type must be 7 or 8");
    if (request.get_param_value("truncate") != "false") return Refuse(response, 400, "truncate must be false");
    // Type 7 serves the customer list and type 8 the van stock, each wrapped by WrapInfoDocument
    // into an XML document.
    const auto file = config_.dataFolder / (type == "7" ? kCustomerListFile : kVanStockFile);
    AnswerDownload(response, faults, file, [&](const std::string& data) {
        response.set_content(WrapInfoDocument(std::stoi(type), data), kLatin1Xml);
    });
}

// The small order overview page that the van opens in the browser.
void WebshopSim::Impl::AnswerOrderInfo(const httplib::Request& request, httplib::Response& response) {
    // This page takes no basic authentication. It wants the fixed username "bus" and the token as
    // password in the query.
    if (!HasQueryKeys(request, {"username", "password", "output"})) return Refuse(response, 400, "wrong query keys");
    if (request.get_param_value("username") != "bus" || request.get_param_value("password") != config_.token) {
        return Refuse(response, 401, "unknown username or password");
    }
    if (request.get_param_value("output") != "html") return Refuse(response, 400, "output must be html");
    std::string rows;
    // Orders() returns a copy, so the page is built without holding mutex_. Only placed orders,
    // which always have a parsed order, become rows.
    for (const ReceivedOrder& received : Orders()) {
        if (!received.placed) continue;
        // The order reference goes through MarkupText before entering the markup; customer and
        // line count are numbers.
        rows += "<tr><td>" + std::to_string(received.order->customer) + "</td><td>" +
                MarkupText(received.order->orderRef) + "</td><td>" + std::to_string(received.order->lines.size()) +
                "</td></tr>\r\n";
    }
    response.status = 200;
    response.set_content(
        "<!DOCTYPE html>\r\n<html><head><meta charset=\"iso-8859-1\"><title>Bestellingen</title></head><body>\r\n"
        "<h1>Ontvangen bestellingen</h1>\r\n<table>\r\n<tr><th>Klant</th><th>Orderref</th><th>Regels</th></tr>\r\n" +
            rows + "</table>\r\n</body></html>\r\n",
        "text/html; charset=iso-8859-1");
}

std::vector<ReceivedOrder> WebshopSim::Impl::Orders() const {
    std::lock_guard lock(mutex_);
    return orders_;
}

std::vector<ReceivedRequest> WebshopSim::Impl::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Counts the recorded requests to one endpoint across both prefixes, redirected ones included.
int WebshopSim::Impl::RequestCount(Endpoint endpoint) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                          [endpoint](const ReceivedRequest& r) { return r.endpoint == endpoint; }));
}

WebshopSim::WebshopSim(Config config) : impl_(std::make_unique<Impl>(std::move(config))) {}
// Stopping here joins the server thread before impl_ and the state its handlers use are destroyed.
WebshopSim::~WebshopSim() { impl_->Stop(); }
int WebshopSim::Start(int port) { return impl_->Start(port); }
void WebshopSim::Stop() { impl_->Stop(); }
int WebshopSim::Port() const { return impl_->Port(); }
std::string WebshopSim::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(impl_->Port()); }

std::vector<ReceivedOrder> WebshopSim::Orders() const { return impl_->Orders(); }
std::vector<ReceivedRequest> WebshopSim::Requests() const { return impl_->Requests(); }
int WebshopSim::RequestCount(Endpoint endpoint) const { return impl_->RequestCount(endpoint); }

void WebshopSim::SetOrderStatus(int status) {
    // Each setter changes one field under the lock; requests already running keep the copy they
    // took.
    impl_->ChangeFaults([=](Faults& f) { f.orderStatus = status; });
}
void WebshopSim::SetStatusAfterStoring(int status) {
    impl_->ChangeFaults([=](Faults& f) { f.statusAfterStoring = status; });
}
void WebshopSim::SetDownloadStatus(int status) {
    impl_->ChangeFaults([=](Faults& f) { f.downloadStatus = status; });
}
void WebshopSim::SetStall(std::chrono::milliseconds stall) {
    impl_->ChangeFaults([=](Faults& f) { f.stall = stall; });
}
void WebshopSim::SetAnswerFault(AnswerFault fault) {
    impl_->ChangeFaults([=](Faults& f) { f.answerFault = fault; });
}
void WebshopSim::SetEmptyDownloads(bool empty) {
    impl_->ChangeFaults([=](Faults& f) { f.emptyDownloads = empty; });
}
void WebshopSim::SetDownloadBody(std::optional<std::string> body) {
    // Capturing by reference is enough here, because ChangeFaults runs the lambda before
    // returning.
    impl_->ChangeFaults([&](Faults& f) { f.downloadBody = std::move(body); });
}
void WebshopSim::SetStreamedDownloads(std::optional<StreamedAnswer> answer) {
    impl_->ChangeFaults([&](Faults& f) { f.streamedDownloads = answer; });
}
void WebshopSim::SetRedirect(std::optional<Redirect> redirect) {
    impl_->ChangeFaults([&](Faults& f) { f.redirect = std::move(redirect); });
}
void WebshopSim::SetDropOrders(bool drop) {
    impl_->ChangeFaults([=](Faults& f) { f.dropOrders = drop; });
}
void WebshopSim::ClearFaults() {
    // Resets only the faults; orders, requests and both counters are kept.
    impl_->ChangeFaults([](Faults& f) { f = Faults{}; });
}

}  // namespace webshopsim
