// The web shop peer over real HTTPS with plain libcurl and the test CA.
// The TLS material comes from ZIVO_FIXTURES_DIR (the test support library defines it).
#include "webshop-sim/webshop_sim.h"

#include "van_readers.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <curl/curl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using webshopsim::AnswerFault;
using webshopsim::Credentials;
using webshopsim::Endpoint;
using webshopsim::WebshopSim;

// Holds ca.pem, the server pair the fixture starts with, and an untrusted pair.
const std::filesystem::path kTlsFolder = std::filesystem::path(ZIVO_FIXTURES_DIR) / "tls";
// The order user; downloads authenticate as "25" instead, and the peer refuses each user at the
// other's endpoints.
const std::string kUser = "bus07";
// Serves both as the basic-authentication password and as the token in queries and in the order's
// password element.
const std::string kToken = "geheim42";
// The content type every order is sent with unless a case replaces it; text/html is refused with
// 415.
const std::string kOrderContentType = "text/xml;charset=iso-8859-1";

// Lets unique_ptr release the easy handle and the header list when Perform returns, on every path.
struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// One request as the van makes it: basic authentication sent at once,
// verification against the given CA, an optional body making it a POST.
struct HttpCall {
    std::string url;
    std::optional<Credentials> auth = std::nullopt;
    std::optional<std::string> body = std::nullopt;
    // Sent only when there is a body; downloads go out without a Content-Type header.
    std::string contentType = kOrderContentType;
    std::filesystem::path caFile = kTlsFolder / "ca.pem";
    // Twenty seconds for the whole transfer; the stall test lowers it to 300 ms.
    long timeoutMs = 20000;
    // Off by default, so a 307 is seen as the answer unless a test asks to follow it.
    bool followRedirects = false;
};

struct HttpAnswer {
    // code is libcurl's transfer result; status stays 0 when no HTTP answer arrived, as after a
    // timeout or a failed TLS handshake.
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
};

// libcurl's write callback: appends each chunk to the string given as write data and reports all
// of it taken, since a smaller count would make libcurl abort the transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

HttpAnswer Perform(const HttpCall& call) {
    // A fresh easy handle per call, so no option or connection carries over from an earlier
    // request.
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    HttpAnswer answer;
    curl_easy_setopt(curl.get(), CURLOPT_URL, call.url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CAINFO, call.caFile.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, call.timeoutMs);
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, call.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer.body);
    if (call.auth) {
        // Without auth no Authorization header is sent at all, which the 401 cases rely on.
        curl_easy_setopt(curl.get(), CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(curl.get(), CURLOPT_USERNAME, call.auth->user.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, call.auth->password.c_str());
    }
    const std::string contentType = "Content-Type: " + call.contentType;
    // The list is built for every call but attached only when there is a body; it must outlive
    // curl_easy_perform, which it does as a local held until return.
    std::unique_ptr<curl_slist, HeaderListDeleter> headers(curl_slist_append(nullptr, contentType.c_str()));
    if (call.body) {
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, call.body->data());
        // An explicit size lets the body hold any byte, Latin-1 ones included, without libcurl
        // measuring it with strlen; libcurl reads the bytes in place, so the body must live until
        // perform returns.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(call.body->size()));
        curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    }
    answer.code = curl_easy_perform(curl.get());
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

// A missing file reads as an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Ends every line with CR LF, the last one too, which the peer requires.
std::string CrLfJoined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A return order of two lines, the first with a batch code, as the van writes it.
std::vector<std::string> ReturnOrderLines() {
    // Fourteen lines, indexed 0 to 13 by ReturnOrderWith: 1 is the Orderref, 2 user and password,
    // 5 to 7 the first line's code, quantity and batch code, 8 its closing tag; the peer numbers
    // them from 1.
    return {"<Order>",
            "<Orderref>Retour 05-03-2024 (medewerker 7)</Orderref>",
            "<username>325</username><password>" + kToken + "</password>",
            "<afhalenfiliaal>12</afhalenfiliaal>",
            "<Line>",
            "<ProdCode>4711</ProdCode>",
            "<Aantal>-3</Aantal>",
            "<Serienummer>L2405\xE9</Serienummer>",
            "</Line>",
            "<Line>",
            "<ProdCode>42</ProdCode>",
            "<Aantal>-12</Aantal>",
            "</Line>",
            "</Order>"};
}
// The van stores the quantities without the minus sign; AnswerFindings compares the answer's
// quantities with their sign dropped.
const std::vector<vanreaders::VanLine> kReturnOrderAsStored = {{4711, 3}, {42, 12}};

// The return order with line `index` (0-based) replaced.
std::string ReturnOrderWith(std::size_t index, const std::string& line) {
    std::vector<std::string> lines = ReturnOrderLines();
    lines[index] = line;
    return CrLfJoined(lines);
}

// One header and one article whose quoted packing holds a ";" and whose bytes include Latin-1;
// downloads must return these bytes unchanged.
const std::string kArticleList =
    "APN;Merk;Code;Cat;Subcat;Omschrijving;a;b;c;d;e;Status;\"Verpakking\";f;g;EAN\r\n"
    "4711;Caf\xE9 Royal;VP1;Dranken;Fris;Cola 33 cl;1;2;3;st;6;EOL;\"Doos; 6 x 33 cl\";0,3;NL;8710000047110\r\n";
// Customer lines with doubled quotes and NULLs, the form the info document of type 7 carries.
const std::string kCustomerList = "325,\"\"Jansen\"\",NULL,\"\"Zo\xEB\"\"\r\n326,\"\"'t Hoekje\"\",NULL,NULL\r\n";
// With LF-only line ends; the type-8 document built from it must still give the three data lines.
const std::string kVanStock = "202401311000\n4711;12\n42;5\n";

class WebshopSimTest : public testing::Test {
protected:
    // Writes the three data files before the peer is built; each test starts the peer itself.
    void SetUp() override {
        char pattern[] = "/tmp/webshop-sim-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        std::filesystem::create_directories(folder_ / "data");
        WriteBytes(folder_ / "data" / "assortiment.csv", kArticleList);
        WriteBytes(folder_ / "data" / "klanten.txt", kCustomerList);
        WriteBytes(folder_ / "data" / "voorraad.txt", kVanStock);
        sim_ = std::make_unique<WebshopSim>(webshopsim::Config{kTlsFolder / "server.pem", kTlsFolder / "server-key.pem",
                                                               folder_ / "data", folder_ / "received", kUser, kToken});
    }

    void TearDown() override {
        // The peer goes first so it no longer serves or writes while its folder is removed.
        sim_.reset();
        std::filesystem::remove_all(folder_);
    }

    HttpCall OrderCall(std::string body) const {
        // An order goes to busxml.php as a POST with the order user in basic authentication.
        return {sim_->BaseUrl() + "/site/api/busxml.php", Credentials{kUser, kToken}, std::move(body)};
    }
    HttpCall DownloadCall(const std::string& endpointAndQuery) const {
        // Downloads authenticate as "25"; the user and token in the query are checked apart from
        // that.
        return {sim_->BaseUrl() + "/site/api/" + endpointAndQuery, Credentials{"25", kToken}};
    }
    std::string InfoQuery(int type) const {
        // truncate=false is required: leaving it out or giving true is refused with 400.
        return "retrieveinfo.php?username=" + kUser + "&token=" + kToken + "&type=" + std::to_string(type) +
               "&truncate=false";
    }

    std::filesystem::path folder_;
    std::unique_ptr<WebshopSim> sim_;
};

TEST_F(WebshopSimTest, AcceptedOrderIsKeptAndAnsweredSoThatTheVansCheckPasses) {
    std::filesystem::create_directories(folder_ / "received");
    // A file left from an earlier run takes number 1, so the new order must be saved as
    // order-0002.xml and leave that file as it was.
    WriteBytes(folder_ / "received" / "order-0001.xml", "from an earlier run");
    sim_->Start();
    const std::string body = CrLfJoined(ReturnOrderLines());

    const HttpAnswer answer = Perform(OrderCall(body));

    ASSERT_EQ(answer.code, CURLE_OK) << curl_easy_strerror(answer.code);
    EXPECT_EQ(answer.status, 200) << answer.body;
    // An empty list means the van's check finds every product with its quantity and nothing extra.
    EXPECT_EQ(vanreaders::AnswerFindings(answer.body, kReturnOrderAsStored), std::vector<std::string>{});
    const auto orders = sim_->Orders();
    ASSERT_EQ(orders.size(), 1u);
    const webshopsim::ReceivedOrder& received = orders.front();
    EXPECT_EQ(received.body, body);
    EXPECT_EQ(received.savedAs.filename(), "order-0002.xml");
    EXPECT_EQ(ReadBytes(received.savedAs), body);
    EXPECT_EQ(ReadBytes(folder_ / "received" / "order-0001.xml"), "from an earlier run");
    EXPECT_EQ(received.auth, (Credentials{kUser, kToken}));
    EXPECT_EQ(received.contentType, kOrderContentType);
    ASSERT_TRUE(received.order);
    // Kind, date and employee come from the Orderref "Retour 05-03-2024 (medewerker 7)", the
    // customer from the username element and the branch from afhalenfiliaal.
    EXPECT_EQ(received.order->kindText, "Retour");
    EXPECT_EQ(received.order->date, "05-03-2024");
    EXPECT_EQ(received.order->employee, 7);
    EXPECT_EQ(received.order->customer, 325);
    EXPECT_EQ(received.order->pickupBranch, 12);
    ASSERT_EQ(received.order->lines.size(), 2u);
    EXPECT_EQ(received.order->lines[0].productCode, 4711);
    // The quantity keeps its minus sign and the batch code its Latin-1 byte; the second line,
    // without a Serienummer, has no batch code.
    EXPECT_EQ(received.order->lines[0].quantity, -3);
    EXPECT_EQ(received.order->lines[0].batchCode, "L2405\xE9");
    EXPECT_EQ(received.order->lines[1].batchCode, std::nullopt);
    EXPECT_EQ(sim_->RequestCount(Endpoint::Order), 1);
}

TEST_F(WebshopSimTest, AnswerFaultsAreWhatTheVansCheckReports) {
    const struct {
        AnswerFault fault;
        std::vector<std::string> findings;
    } cases[] = {
        {AnswerFault::None, {}},
        {AnswerFault::WrongQuantity, {"quantity 4711"}},
        {AnswerFault::ExtraProduct, {"extra 4712"}},
        {AnswerFault::MissingProduct, {"missing 42"}},
    };
    sim_->Start();
    // One running peer serves all cases; each case sets its own fault and must get status 200 with
    // exactly its one finding.
    for (const auto& c : cases) {
        sim_->SetAnswerFault(c.fault);
        const HttpAnswer answer = Perform(OrderCall(CrLfJoined(ReturnOrderLines())));
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(vanreaders::AnswerFindings(answer.body, kReturnOrderAsStored), c.findings)
            << "fault " << static_cast<int>(c.fault) << "\n"
            << answer.body;
    }
}

TEST_F(WebshopSimTest, OrderRequestsThatAreNotRightAreRefusedWithAReason) {
    const std::string good = CrLfJoined(ReturnOrderLines());
    std::string lfOnly = good;
    // Removing every CR makes the very first line fail.
    std::erase(lfOnly, '\r');
    const struct {
        const char* name;
        std::optional<Credentials> auth;
        std::string contentType;
        std::string body;
        long status;
        std::string reason;
    } cases[] = {
        {"no authentication", std::nullopt, kOrderContentType, good, 401, "authentication"},
        {"download user", Credentials{"25", kToken}, kOrderContentType, good, 401, "authentication"},
        {"wrong basic password", Credentials{kUser, "nope"}, kOrderContentType, good, 401, "authentication"},
        {"password element not the token", Credentials{kUser, kToken}, kOrderContentType,
         ReturnOrderWith(2, "<username>325</username><password>nope</password>"), 401, "password"},
        {"content type", Credentials{kUser, kToken}, "text/html", good, 415, "content type"},
        {"LF line ends", Credentials{kUser, kToken}, kOrderContentType, lfOnly, 400, "line 1: does not end in CR LF"},
        {"no final line end", Credentials{kUser, kToken}, kOrderContentType, good.substr(0, good.size() - 2), 400,
         "line 14: does not end in CR LF"},
        {"no </Order>", Credentials{kUser, kToken}, kOrderContentType, good.substr(0, good.size() - 10), 400,
         "line 14: expected <Line> or </Order>"},
        {"unknown kind", Credentials{kUser, kToken}, kOrderContentType,
         ReturnOrderWith(1, "<Orderref>Retourtje 05-03-2024 (medewerker 7)</Orderref>"), 400, "unknown order kind"},
        {"date not dd-mm-yyyy", Credentials{kUser, kToken}, kOrderContentType,
         ReturnOrderWith(1, "<Orderref>Retour 2024-03-05 (medewerker 7)</Orderref>"), 400, "line 2"},
        {"customer not a number", Credentials{kUser, kToken}, kOrderContentType,
         ReturnOrderWith(2, "<username>bus07</username><password>" + kToken + "</password>"), 400, "line 3"},
        {"article code with leading zero", Credentials{kUser, kToken}, kOrderContentType,
         ReturnOrderWith(5, "<ProdCode>04711</ProdCode>"), 400, "line 6"},
        {"minus sign apart from the digits", Credentials{kUser, kToken}, kOrderContentType,
         ReturnOrderWith(6, "<Aantal>- 3</Aantal>"), 400, "line 7"},
        {"quantity 0", Credentials{kUser, kToken}, kOrderContentType, ReturnOrderWith(6, "<Aantal>0</Aantal>"), 400,
         "line 7"},
        {"line block not closed", Credentials{kUser, kToken}, kOrderContentType, ReturnOrderWith(8, "<Line>"), 400,
         "line 9: expected </Line>"},
        {"backorder collected at a branch", Credentials{kUser, kToken}, kOrderContentType,
         ReturnOrderWith(1, "<Orderref>Backorder 05-03-2024 (medewerker 7)</Orderref>"), 400, "line 4"},
        {"raw < in a value", Credentials{kUser, kToken}, kOrderContentType,
         ReturnOrderWith(7, "<Serienummer>A&amp;B<C></Serienummer>"), 400, "line 8: a raw \"<\""},
        {"& that starts no reference", Credentials{kUser, kToken}, kOrderContentType,
         ReturnOrderWith(7, "<Serienummer>A&B</Serienummer>"), 400, "line 8: an \"&\""},
        {"group separator", Credentials{kUser, kToken}, kOrderContentType,
         ReturnOrderWith(7,
                         "<Serienummer>0108712345678906\x1D"
                         "17240101</Serienummer>"),
         400, "line 8: character 29"},
        {"group separator as a reference", Credentials{kUser, kToken}, kOrderContentType,
         ReturnOrderWith(7, "<Serienummer>A&#29;B</Serienummer>"), 400, "line 8: character 29"},
        {"]]> in the token", Credentials{kUser, kToken}, kOrderContentType,
         ReturnOrderWith(2, "<username>325</username><password>a]]>b</password>"), 400, "line 3"},
    };
    sim_->Start();
    for (const auto& c : cases) {
        HttpCall call = OrderCall(c.body);
        // The cases replace authentication and content type; "no authentication" sends no
        // Authorization header at all.
        call.auth = c.auth;
        call.contentType = c.contentType;
        const HttpAnswer answer = Perform(call);
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        EXPECT_NE(answer.body.find(c.reason), std::string::npos) << c.name << ": " << answer.body;
        const auto orders = sim_->Orders();
        // Refused requests are saved as well: the last saved file holds exactly the refused body.
        EXPECT_EQ(ReadBytes(orders.back().savedAs), c.body) << c.name;
    }
}

TEST_F(WebshopSimTest, ValuesAreReadAsAnXmlReaderReadsThem) {
    // References are decoded as an XML reader would: named and numeric ones, decimal or
    // hexadecimal, tab and CR included, while a bare ">" stays; a bare "<" is refused instead.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A&amp;B&lt;C&gt;", "A&B<C>"},  {"&quot;L1&quot; &apos;L2&apos;", "\"L1\" 'L2'"},
        {"&#65;&#x42;&#233;", "AB\xE9"}, {"a>b", "a>b"},
        {"tab&#9;cr&#13;", "tab\tcr\r"},
    };
    sim_->Start();
    for (const auto& [written, read] : cases) {
        const HttpAnswer answer = Perform(OrderCall(ReturnOrderWith(7, "<Serienummer>" + written + "</Serienummer>")));
        EXPECT_EQ(answer.status, 200) << written << ": " << answer.body;
        const auto orders = sim_->Orders();
        ASSERT_TRUE(orders.back().order) << written;
        EXPECT_EQ(orders.back().order->lines[0].batchCode, read) << written;
    }
}

TEST_F(WebshopSimTest, DownloadsCheckAuthenticationAndQuery) {
    const std::string userAndToken = "username=" + kUser + "&token=" + kToken;
    // csvget.php wants basic user "25" plus the order user and token in the query, and refuses an
    // added type with 400; retrieveinfo.php accepts types 7 and 8 and needs truncate;
    // orderinfo.php takes username bus and the token as password in the query, without basic
    // authentication, and only html output.
    const struct {
        std::string endpointAndQuery;
        std::optional<Credentials> auth;
        long status;
    } cases[] = {
        {"csvget.php?" + userAndToken, Credentials{"25", kToken}, 200},
        {"csvget.php?" + userAndToken, Credentials{kUser, kToken}, 401},
        {"csvget.php?" + userAndToken, std::nullopt, 401},
        {"csvget.php?username=" + kUser + "&token=nope", Credentials{"25", kToken}, 401},
        {"csvget.php?user=" + kUser + "&token=" + kToken, Credentials{"25", kToken}, 400},
        {"csvget.php?" + userAndToken + "&type=7", Credentials{"25", kToken}, 400},
        {InfoQuery(7), Credentials{"25", kToken}, 200},
        {InfoQuery(8), Credentials{"25", "nope"}, 401},
        {InfoQuery(9), Credentials{"25", kToken}, 400},
        {"retrieveinfo.php?" + userAndToken + "&type=8", Credentials{"25", kToken}, 400},
        {"retrieveinfo.php?" + userAndToken + "&type=8&truncate=true", Credentials{"25", kToken}, 400},
        {"orderinfo.php?username=bus&password=" + kToken + "&output=html", std::nullopt, 200},
        {"orderinfo.php?username=" + kUser + "&password=" + kToken + "&output=html", std::nullopt, 401},
        {"orderinfo.php?username=bus&password=" + kToken + "&output=json", std::nullopt, 400},
    };
    sim_->Start();
    for (const auto& c : cases) {
        HttpCall call = DownloadCall(c.endpointAndQuery);
        call.auth = c.auth;
        EXPECT_EQ(Perform(call).status, c.status) << c.endpointAndQuery;
    }
    // Refused requests count too: the first six cases reach the article list, the next five the
    // info endpoint and the last three order info.
    EXPECT_EQ(sim_->RequestCount(Endpoint::ArticleList), 6);
    EXPECT_EQ(sim_->RequestCount(Endpoint::Info), 5);
    EXPECT_EQ(sim_->RequestCount(Endpoint::OrderInfo), 3);
    EXPECT_EQ(sim_->RequestCount(Endpoint::Order), 0);
}

TEST_F(WebshopSimTest, DownloadsCarryTheDataFilesUnchanged) {
    sim_->Start();
    const HttpAnswer articles = Perform(DownloadCall("csvget.php?username=" + kUser + "&token=" + kToken));
    // The article list arrives byte for byte, Latin-1 and the quoted ";" included.
    EXPECT_EQ(articles.body, kArticleList);
    // Type 7 carries the customer list and type 8 the van stock, their data lines as written; the
    // stock file's LF-only ends do not show.
    const struct {
        int type;
        std::vector<std::string> dataLines;
    } documents[] = {
        {7, {"325,\"\"Jansen\"\",NULL,\"\"Zo\xEB\"\"", "326,\"\"'t Hoekje\"\",NULL,NULL"}},
        {8, {"202401311000", "4711;12", "42;5"}},
    };
    for (const auto& document : documents) {
        const HttpAnswer answer = Perform(DownloadCall(InfoQuery(document.type)));
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(vanreaders::ExtractDocument(answer.body), document.dataLines) << answer.body;
    }
}

TEST_F(WebshopSimTest, FaultSwitchesChangeTheAnswers) {
    const std::string articleQuery = "csvget.php?username=" + kUser + "&token=" + kToken;
    // SetOrderStatus affects orders only, so downloads still answer 200; SetStatusAfterStoring
    // answers 404 with a different text than 502.
    const struct {
        const char* name;
        std::function<void(WebshopSim&)> fault;
        bool order;
        long status;
        std::string body;
    } cases[] = {
        {"order status 202", [](WebshopSim& sim) { sim.SetOrderStatus(202); }, true, 202, "order not processed\r\n"},
        {"order status 500", [](WebshopSim& sim) { sim.SetOrderStatus(500); }, true, 500, "order not processed\r\n"},
        {"order status leaves downloads", [](WebshopSim& sim) { sim.SetOrderStatus(500); }, false, 200, kArticleList},
        {"status after a placed order", [](WebshopSim& sim) { sim.SetStatusAfterStoring(502); }, true, 502,
         "order placed, then answered with status 502\r\n"},
        {"refusal after storing", [](WebshopSim& sim) { sim.SetStatusAfterStoring(404); }, true, 404,
         "order refused\r\n"},
        {"download status", [](WebshopSim& sim) { sim.SetDownloadStatus(503); }, false, 503,
         "download not available\r\n"},
        {"empty download", [](WebshopSim& sim) { sim.SetEmptyDownloads(true); }, false, 200, ""},
    };
    sim_->Start();
    for (const auto& c : cases) {
        // Faults are cleared before each case so a switch set by an earlier case cannot change
        // this answer.
        sim_->ClearFaults();
        c.fault(*sim_);
        const HttpAnswer answer =
            Perform(c.order ? OrderCall(CrLfJoined(ReturnOrderLines())) : DownloadCall(articleQuery));
        EXPECT_EQ(answer.status, c.status) << c.name;
        EXPECT_EQ(answer.body, c.body) << c.name;
    }
}

TEST_F(WebshopSimTest, StalledAnswerRunsIntoTheClientsTimeOutAndStopCutsItShort) {
    sim_->Start();
    sim_->SetStall(std::chrono::seconds(60));
    HttpCall call = OrderCall(CrLfJoined(ReturnOrderLines()));
    // The peer holds its answer for a minute while the client gives up after 300 ms.
    call.timeoutMs = 300;
    EXPECT_EQ(Perform(call).code, CURLE_OPERATION_TIMEDOUT);
    // Stop is called while the 60-second stall is still under way; afterwards Port() reports 0.
    sim_->Stop();
    EXPECT_EQ(sim_->Port(), 0);
}

TEST_F(WebshopSimTest, RedirectKeepsQueryAndAuthenticationOnlyOnTheSameHost) {
    const struct {
        std::string host;
        bool order;
        long status;
        std::optional<Credentials> authAtTarget;
    } cases[] = {
        {"127.0.0.1", true, 200, Credentials{kUser, kToken}},
        {"localhost", true, 401, std::nullopt},
        {"127.0.0.1", false, 200, Credentials{"25", kToken}},
    };
    const int port = sim_->Start();
    for (const auto& c : cases) {
        // The first answer becomes a 307 to the given base, and the followed request arrives under
        // /moved/site/api/.
        sim_->SetRedirect(webshopsim::Redirect{307, "https://" + c.host + ":" + std::to_string(port)});
        HttpCall call = c.order ? OrderCall(CrLfJoined(ReturnOrderLines())) : DownloadCall(InfoQuery(8));
        call.followRedirects = true;
        // libcurl keeps the credentials only when the redirect stays on the same host, so the
        // order sent on to localhost arrives without them and is refused with 401.
        EXPECT_EQ(Perform(call).status, c.status) << c.host;
        const auto requests = sim_->Requests();
        ASSERT_GE(requests.size(), 2u);
        // The request before the last is the redirected one.
        EXPECT_EQ(requests[requests.size() - 2].status, 307);
        EXPECT_TRUE(requests.back().path.starts_with("/moved/site/api/")) << requests.back().path;
        EXPECT_EQ(requests.back().auth, c.authAtTarget) << c.host;
    }
}

TEST_F(WebshopSimTest, OnlyTheTestCasServerCertificateIsTrusted) {
    const struct {
        const char* certificate;
        const char* key;
        const char* host;
        CURLcode code;
    } cases[] = {
        {"server.pem", "server-key.pem", "127.0.0.1", CURLE_OK},
        {"server.pem", "server-key.pem", "localhost", CURLE_OK},
        {"untrusted-server.pem", "untrusted-server-key.pem", "127.0.0.1", CURLE_PEER_FAILED_VERIFICATION},
    };
    for (const auto& c : cases) {
        // Each case starts its own peer on the fixture's folders, with the pair under test, apart
        // from sim_.
        WebshopSim sim(
            {kTlsFolder / c.certificate, kTlsFolder / c.key, folder_ / "data", folder_ / "received", kUser, kToken});
        const int port = sim.Start();
        HttpCall call{"https://" + std::string(c.host) + ":" + std::to_string(port) +
                          "/site/api/csvget.php?username=" + kUser + "&token=" + kToken,
                      Credentials{"25", kToken}};
        EXPECT_EQ(Perform(call).code, c.code) << c.certificate << " at " << c.host;
    }
}

TEST_F(WebshopSimTest, StartRefusesAMissingCertificate) {
    WebshopSim sim({folder_ / "missing.pem", kTlsFolder / "server-key.pem", folder_ / "data", folder_ / "received",
                    kUser, kToken});
    // Start throws when the certificate file is missing, not the constructor.
    EXPECT_THROW(sim.Start(), std::runtime_error);
}

}  // namespace
