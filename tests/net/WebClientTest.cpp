/*
 * These tests drive the HTTP client against a local web shop simulator over HTTPS. They cover
 * order posts and downloads, failure by status, redirect rules, connection reuse, whether a
 * request reached the server, certificate checks, address masking and environment variables. The
 * fixture resets process state around each test and points Settings at the simulator. PostOrder
 * builds the upload request in a fixed order: configure with the token, then set the user and
 * content type, then post. The simulator records each request's method, path and credentials, and
 * each order's body, status, answer and whether it was placed; the tests compare against those
 * records.
 */
#include "base/TextFile.h"
#include "context/Settings.h"
#include "net/WebClient.h"
#include "support/TestDatabase.h"
#include "support/WebshopPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using webshopsim::Credentials;
using webshopsim::Endpoint;
using webshopsim::Redirect;

namespace {
// The order has CRLF line ends and is compared byte for byte with what the simulator received.
const std::string kOrder =
    "<Order>\r\n<Orderref>Levering 05-03-2024 (medewerker 7)</Orderref>\r\n"
    "<username>325</username><password>geheim42</password>\r\n<afhalenfiliaal>12</afhalenfiliaal>\r\n"
    "<Line>\r\n<ProdCode>4711</ProdCode>\r\n<Aantal>3</Aantal>\r\n</Line>\r\n</Order>\r\n";

class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        peer.UseInSettings();
    }
    // Resetting again after the test keeps the client and settings from carrying into the next
    // test.
    void TearDown() override { ResetProcessState(); }

    std::string Address(const std::string& endpoint) { return "https://" + peer.Domain() + "/site/api/" + endpoint; }
    // The upload's request: the order with its content type and the web user.
    const HttpAnswer& PostOrder() {
        // Configuring comes first. The user and content type set after it apply only to this
        // request, since the next configure clears them.
        ConfigureHttpClient(Settings.filtoken);
        IdHTTP().user = Settings.filuser;
        IdHTTP().contentType = "text/xml;charset=iso-8859-1";
        return IdHTTP().Post(Address("busxml.php"), kOrder);
    }

    ScratchFolder folder;
    FakePerson person;
    // The peer is declared after the folder, so it is built with the folder's path and torn down
    // before the folder.
    WebshopPeer peer{folder.Path()};
};
}  // namespace

TEST_F(WebClientTest, PostsTheOrderThenAFreshGetCarriesNothingOver) {
    const HttpAnswer& posted = PostOrder();
    EXPECT_FALSE(posted.failed);
    EXPECT_EQ(posted.status, 200);
    EXPECT_EQ(posted.statusLine, "HTTP/1.1 200 OK");
    ASSERT_EQ(peer.sim.Orders().size(), 1u);
    const auto order = peer.sim.Orders()[0];
    EXPECT_EQ(order.body, kOrder);
    EXPECT_EQ(order.auth, (Credentials{"bus07", "geheim42"}));
    EXPECT_EQ(order.status, 200) << order.refusal;
    EXPECT_EQ(posted.body, order.answer);

    std::ofstream(peer.DataFolder() + "/assortiment.csv", std::ios::binary) << "APN;merk\r\n4711;Zivo\r\n";
    // A fresh configure drops the post's user, so the GET authenticates as "25" rather than
    // "bus07".
    ConfigureHttpClient(Settings.filtoken);
    const HttpAnswer& got = IdHTTP().Get(Address("csvget.php?username=bus07&token=geheim42"));
    EXPECT_FALSE(got.failed);
    EXPECT_EQ(got.body, "APN;merk\r\n4711;Zivo\r\n");
    const auto request = peer.sim.Requests().back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.auth, (Credentials{"25", "geheim42"}));
}

// Only the status decides failure: 202 succeeds, while 500 and 404 fail. The status line is kept
// verbatim, and the error stays empty because the server did answer.
TEST_F(WebClientTest, StatusDecidesFailureAndTheStatusLineIsKept) {
    struct Case {
        int status;
        bool failed;
        std::string statusLine;
    };
    for (const Case& c :
         {Case{202, false, "HTTP/1.1 202 Accepted"}, Case{500, true, "HTTP/1.1 500 Internal Server Error"},
          Case{404, true, "HTTP/1.1 404 Not Found"}}) {
        peer.sim.SetOrderStatus(c.status);
        const HttpAnswer& answer = PostOrder();
        EXPECT_EQ(answer.failed, c.failed) << c.status;
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.statusLine, c.statusLine);
        EXPECT_EQ(answer.error, "");
    }
}

// A 307 to the same host over https is followed with the same credentials. A POST is not followed
// to another host, because the order carries the token, and nothing is followed to plain http. A
// GET to another host is followed without authentication, so it gets 401.
TEST_F(WebClientTest, RedirectsKeepTheOrderOnHttpsAndTheAuthenticationOnTheHost) {
    struct Case {
        bool post;
        std::string targetBase;
        bool failed;
        long status;
        std::optional<Credentials> authAtTarget;
    };
    const std::string port = std::to_string(peer.sim.Port());
    const Case cases[] = {
        {true, "https://127.0.0.1:" + port, false, 200, Credentials{"bus07", "geheim42"}},
        {true, "https://localhost:" + port, true, 307, std::nullopt},  // another host: the order carries the token
        {true, "http://127.0.0.1:" + port, true, 307, std::nullopt},   // never leaves https
        {false, "https://127.0.0.1:" + port, false, 200, Credentials{"25", "geheim42"}},
        {false, "https://localhost:" + port, true, 401, std::nullopt},  // another host gets no authentication
        {false, "http://127.0.0.1:" + port, true, 307, std::nullopt},
    };
    std::ofstream(peer.DataFolder() + "/assortiment.csv", std::ios::binary) << "APN;merk\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.post ? "POST " : "GET ") + c.targetBase);
        peer.sim.SetRedirect(Redirect{307, c.targetBase});
        const size_t before = peer.sim.Requests().size();
        ConfigureHttpClient(Settings.filtoken);
        const HttpAnswer& answer =
            c.post ? PostOrder() : IdHTTP().Get(Address("csvget.php?username=bus07&token=geheim42"));
        EXPECT_EQ(answer.failed, c.failed);
        EXPECT_EQ(answer.status, c.status);
        const auto requests = peer.sim.Requests();
        // An unfollowed redirect leaves a single request and sets an error text. A followed one
        // adds a second request, whose method and credentials are checked.
        if (c.status == 307) {
            EXPECT_EQ(requests.size(), before + 1);
            EXPECT_NE(answer.error, "");
        } else {
            ASSERT_EQ(requests.size(), before + 2);
            EXPECT_EQ(requests.back().method, c.post ? "POST" : "GET");
            EXPECT_EQ(requests.back().auth, c.authAtTarget);
        }
    }
    peer.sim.SetRedirect(std::nullopt);
    // Of the six cases, only the same-host POST places an order.
    EXPECT_EQ(peer.sim.Orders().size(), 1u);  // the one at the same host
}

// After 301, 302 or 303 the redirect itself is the answer, not a failure, and the order stays at
// the first address. After 307 or 308 the POST is resent to the /moved path. Each case places
// exactly one more order, which is tracked by placed.
TEST_F(WebClientTest, AnOrderIsSentOnOnlyAfter307Or308AndAnyOtherRedirectIsItsAnswer) {
    struct Case {
        int status;
        bool sentOn;
        std::string statusLine;
    };
    const Case cases[] = {
        {301, false, "HTTP/1.1 301 Moved Permanently"},
        {302, false, "HTTP/1.1 302 Found"},
        {303, false, "HTTP/1.1 303 See Other"},
        {307, true, "HTTP/1.1 200 OK"},
        {308, true, "HTTP/1.1 200 OK"},
    };
    long placed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The web shop takes the order before a 301, 302 or 303; after a 307 or 308 it takes
        // it at the new address.
        peer.sim.SetStatusAfterStoring(c.status);
        const size_t before = peer.sim.Requests().size();

        const HttpAnswer& answer = PostOrder();

        EXPECT_FALSE(answer.failed);
        EXPECT_EQ(answer.status, c.sentOn ? 200 : c.status);
        EXPECT_EQ(answer.statusLine, c.statusLine);
        const auto requests = peer.sim.Requests();
        ASSERT_EQ(requests.size(), before + (c.sentOn ? 2 : 1));
        EXPECT_EQ(requests.back().method, "POST");
        EXPECT_EQ(requests.back().path, c.sentOn ? "/moved/site/api/busxml.php" : "/site/api/busxml.php");
        const auto orders = peer.sim.Orders();
        EXPECT_EQ(orders.back().body, kOrder);
        EXPECT_EQ(std::count_if(orders.begin(), orders.end(), [](const auto& order) { return order.placed; }),
                  ++placed);
    }
}

// The GET leaves a kept-alive connection, and the simulator then drops the order. The answer fails
// with status -1, requestSent is true, and the order was received only once, so nothing was resent
// on a new connection.
TEST_F(WebClientTest, AnOrderGoesOutOnceOnAConnectionOfItsOwn) {
    // A download first: the client keeps that connection alive for the next request.
    std::ofstream(peer.DataFolder() + "/assortiment.csv", std::ios::binary) << "APN;merk\r\n";
    ConfigureHttpClient(Settings.filtoken);
    ASSERT_FALSE(IdHTTP().Get(Address("csvget.php?username=bus07&token=geheim42")).failed);
    // The web shop reads the order, then drops the connection without a word.
    peer.sim.SetDropOrders(true);

    const HttpAnswer& answer = PostOrder();

    EXPECT_TRUE(answer.failed);
    EXPECT_EQ(answer.status, -1);
    EXPECT_TRUE(answer.requestSent);
    ASSERT_EQ(peer.sim.Orders().size(), 1u);
    EXPECT_EQ(peer.sim.Orders()[0].body, kOrder);
}

TEST_F(WebClientTest, RequestSentTellsWhetherTheServerMayHaveIt) {
    WebshopPeer untrusted(folder.Path() + "/untrusted", PeerCertificate::UntrustedCa);
    WebshopPeer gone(folder.Path() + "/gone");
    // The domain is read before Stop, so it names a port where nothing listens any more.
    const std::string closedPort = gone.Domain();
    gone.sim.Stop();
    struct Case {
        std::string name;
        std::string domain;
        bool requestSent;
    };
    // requestSent is true only when the server answered. A closed port and a refused certificate
    // both stop the request before the order goes out.
    const Case cases[] = {
        {"answered", peer.Domain(), true},
        {"nothing listens", closedPort, false},
        {"certificate refused", untrusted.Domain(), false},
    };
    for (const Case& c : cases) {
        ConfigureHttpClient(Settings.filtoken);
        const HttpAnswer& answer = IdHTTP().Post("https://" + c.domain + "/site/api/busxml.php", kOrder);
        EXPECT_EQ(answer.requestSent, c.requestSent) << c.name << ": " << answer.error;
    }
}

TEST_F(WebClientTest, AServerOfAnUntrustedAuthorityIsRefusedBeforeAnythingIsSent) {
    WebshopPeer untrusted(folder.Path() + "/untrusted", PeerCertificate::UntrustedCa);
    ConfigureHttpClient(Settings.filtoken);
    const HttpAnswer& answer = IdHTTP().Post("https://" + untrusted.Domain() + "/site/api/busxml.php", kOrder);
    EXPECT_TRUE(answer.failed);
    EXPECT_EQ(answer.status, -1);
    EXPECT_NE(answer.error.find("certificate"), std::string::npos) << answer.error;
    // The order endpoint on the untrusted server never saw a request.
    EXPECT_EQ(untrusted.sim.RequestCount(Endpoint::Order), 0);
}

TEST_F(WebClientTest, AVerificationSettingThatLibcurlRefusesEndsTheRequestBeforeItGoesOut) {
    // libcurl refuses a text option longer than 8 MB, here the certificate file to trust.
    std::string caFile = "/";
    while (caFile.size() <= 8'000'000) caFile += "./";
    IdHTTP().TrustOnlyCaFile(caFile + "ca.pem");
    const HttpAnswer& answer = PostOrder();
    EXPECT_TRUE(answer.failed);
    EXPECT_FALSE(answer.requestSent);
    EXPECT_TRUE(answer.error.starts_with("De webclient kan de verbinding niet beveiligen: ")) << answer.error;
    EXPECT_EQ(peer.sim.RequestCount(Endpoint::Order), 0);
}

// Only the values of the exact parameters token and password become ***, even when a value is
// empty. Here "tokens=a" is left alone, and an address without a query is unchanged.
TEST(MaskedAddressTest, HidesTheTokenAndPasswordValuesOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"https://h/site/api/csvget.php?username=bus07&token=geheim42",
         "https://h/site/api/csvget.php?username=bus07&token=***"},
        {"https://h/site/api/retrieveinfo.php?username=u&token=t&type=7&truncate=false",
         "https://h/site/api/retrieveinfo.php?username=u&token=***&type=7&truncate=false"},
        {"https://h/site/api/orderinfo.php?username=bus&password=geheim42&output=html",
         "https://h/site/api/orderinfo.php?username=bus&password=***&output=html"},
        {"https://h/site/api/busxml.php", "https://h/site/api/busxml.php"},
        {"https://h/x?tokens=a&token=", "https://h/x?tokens=a&token=***"},
    };
    for (const auto& [address, masked] : cases) EXPECT_EQ(MaskedAddress(address), masked);
}

// Each test runs in a process of its own, so the client starts here, after the
// environment was set.
TEST(WebClientEnvironmentTest, NeitherAKeyLogNorAProxyFromTheEnvironmentIsUsed) {
    ResetProcessState();
    ScratchFolder folder;
    const std::string keyLog = folder.File("tls-keys.log");
    ::setenv("SSLKEYLOGFILE", keyLog.c_str(), 1);
    ::setenv("https_proxy", "http://127.0.0.1:9", 1);
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
    {
        WebshopPeer peer(folder.Path());
        peer.UseInSettings();
        ConfigureHttpClient(Settings.filtoken);
        const HttpAnswer& answer = IdHTTP().Get("https://" + peer.Domain() +
                                                "/site/api/orderinfo.php?username=bus&password=geheim42&output=html");
        EXPECT_FALSE(answer.failed) << answer.error;
    }
    EXPECT_FALSE(FileExists(keyLog));
    ::unsetenv("https_proxy");
    ResetProcessState();
}
