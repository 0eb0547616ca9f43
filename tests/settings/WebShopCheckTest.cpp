/*
 * Tests the web shop connection check against local web shop peers. The peers include one normal
 * peer and three whose certificates are refused for different reasons. Each case sets its own
 * faults and then calls `Test`. The case must yield exactly one inform line, the same line in the
 * day log, and a `PassedWith` result that is true only after a passing check with the same values.
 * The token must never appear in logs or messages, even when the host name contains it.
 */
#include "base/TextFile.h"
#include "net/WebClient.h"
#include "settings/WebShopCheck.h"
#include "support/TestDatabase.h"
#include "support/WebshopPeer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {
const std::string kWrongToken = "fout-token-77";

class WebShopCheckTest : public StoreTest {
protected:
    ScratchFolder peers;
    WebshopPeer peer{peers.File("shop")};
    WebshopPeer untrusted{peers.File("untrusted"), PeerCertificate::UntrustedCa};
    WebshopPeer expired{peers.File("expired"), PeerCertificate::Expired};
    WebshopPeer wrongName{peers.File("wrong-name"), PeerCertificate::WrongName};
};
}  // namespace

TEST_F(WebShopCheckTest, EachOutcomeInItsOwnLineWithoutTheToken) {
    // The product list has a header row, three product rows and one blank line, so the passing
    // case reports 3 products. The blank line is not counted.
    std::ofstream(peer.DataFolder() + "/assortiment.csv", std::ios::binary)
        << "APN;merk\r\n4711;Zivo\r\n4712;Zivo\r\n\r\n4713;Zivo\r\n";
    WebshopPeer gone(peers.File("gone"));
    // The domain is taken before stopping, so it points to a closed port.
    const std::string closed = gone.Domain();
    gone.sim.Stop();
    const std::string shop = peer.Domain();
    const std::string user = WebshopPeer::kUser;
    const std::string token = WebshopPeer::kToken;

    struct Case {
        std::string name;
        WebShopValues typed;
        std::function<void()> fault;
        std::string line;
        bool passed;
    };
    const Case cases[] = {
        {"unknown host",
         {"zivo-webshop.invalid", user, token},
         nullptr,
         "De webshop zivo-webshop.invalid is niet gevonden: die naam is onbekend",
         false},
        {"port closed",
         {closed, user, token},
         nullptr,
         "Geen verbinding met " + closed + ": de verbinding wordt geweigerd",
         false},
        {"stalled",
         {shop, user, token},
         [&] {
             // A 1-second read timeout against a 2.5-second stall forces the timeout message.
             IdHTTP().SetReadTimeout(std::chrono::seconds(1));
             peer.sim.SetStall(std::chrono::milliseconds(2500));
         },
         "Geen verbinding met " + shop + ": de webshop antwoordt niet binnen de wachttijd",
         false},
        {"untrusted",
         {untrusted.Domain(), user, token},
         nullptr,
         "Het certificaat van " + untrusted.Domain() +
             " is geweigerd: het is niet uitgegeven door een vertrouwde instantie",
         false},
        {"expired",
         {expired.Domain(), user, token},
         nullptr,
         "Het certificaat van " + expired.Domain() +
             " is geweigerd: het is verlopen (of de klok van deze computer staat verkeerd)",
         false},
        {"wrong name",
         {wrongName.Domain(), user, token},
         nullptr,
         "Het certificaat van " + wrongName.Domain() + " is geweigerd: het is uitgegeven voor een andere naam",
         false},
        {"token refused",
         {shop, user, kWrongToken},
         nullptr,
         "De webshop weigert Username of Token: HTTP/1.1 401 Unauthorized",
         false},
        {"forbidden",
         {shop, user, token},
         [&] { peer.sim.SetDownloadStatus(403); },
         "De webshop weigert Username of Token: HTTP/1.1 403 Forbidden",
         false},
        {"server error",
         {shop, user, token},
         [&] { peer.sim.SetDownloadStatus(500); },
         "De webshop antwoordt: HTTP/1.1 500 Internal Server Error",
         false},
        {"not filled in", {shop, user, ""}, nullptr, "Vul eerst Domein, Username en Token in", false},
        {"success", {shop, user, token}, nullptr, "Verbinding met de webshop in orde: 3 artikelen in de lijst", true},
    };
    WebShopCheck check;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults and the read timeout are reset on every case, so a stall or a status code from
        // one case does not leak into the next.
        peer.sim.ClearFaults();
        IdHTTP().SetReadTimeout(WebClient::kReadTimeout);
        if (c.fault) c.fault();
        person.events.clear();
        check.Test(c.typed);
        EXPECT_EQ(person.events, std::vector<std::string>{"inform: " + c.line});
        EXPECT_EQ(DayLogLines().back().substr(15), "Test verbinding: " + c.line);
        // `PassedWith` is true only for the values of the last passing test, here only in the
        // success case.
        EXPECT_EQ(check.PassedWith(c.typed), c.passed);
    }
    // A later failed test takes the earlier pass back.
    check.Test({shop, user, kWrongToken});
    EXPECT_FALSE(check.PassedWith({shop, user, token}));

    // Gathers the day log, `log.txt` if it exists and the recorded messages, so that neither token
    // shows up in any of them.
    std::string everything;
    for (const std::string& line : DayLogLines()) everything += line + "\n";
    if (FileExists(folder.File("log.txt"))) everything += ReadFileBytes(folder.File("log.txt"));
    for (const std::string& event : person.events) everything += event + "\n";
    for (const std::string& secret : {token, kWrongToken}) EXPECT_EQ(everything.find(secret), std::string::npos);
}

TEST_F(WebShopCheckTest, ATokenThatTheWebShopRepeatsIsMasked) {
    // A web shop may name the address it was asked for, token and all, in its status line;
    // here the typed host name holds the token to stand in for that.
    WebShopCheck check;
    // The host name embeds the token, so the not-found message would repeat it. The check shows
    // that it is replaced by ***.
    check.Test({std::string("x") + WebshopPeer::kToken + ".invalid", WebshopPeer::kUser, WebshopPeer::kToken});
    ASSERT_EQ(person.events.size(), 1u);
    EXPECT_EQ(person.events[0], "inform: De webshop x***.invalid is niet gevonden: die naam is onbekend");
}
