// "Sync lijsten" and "Sync voorraad" over real HTTPS against the web shop peer, with the
// real test server behind them.
#include "base/Clock.h"
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "context/Selection.h"
#include "context/Settings.h"
#include "exchange/ListSync.h"
#include "exchange/VanStockSync.h"
#include "net/WebClient.h"
#include "support/TestDatabase.h"
#include "support/WebshopPeer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
const std::string kHeader = "APN;merk;vendorpartnr;cat;subcat;omschrijving;7;8;9;10;11;status;verpakking;14;15;EAN\r\n";

std::string ArticleLine(int apn, const std::string& status, const std::string& packing, const std::string& ean) {
    return std::to_string(apn) + ";Merk;VP" + std::to_string(apn) + ";Dranken;Fris;Artikel " + std::to_string(apn) +
           ";7;8;9;10;11;" + status + ";\"" + packing + "\";14;15;" + ean + "\r\n";
}

const std::string kArticles =
    kHeader + ArticleLine(4711, "EOL", "Tray", "8710000004711") + ArticleLine(4712, "eol", "Tray", "8710000004712") +
    ArticleLine(4713, " EOL", "Tray", "8710000004713") + ArticleLine(4714, "", "Fris; 6 x 1,5 l", "8710000004714") +
    ArticleLine(4711, "", "Tray", "duplicate");

std::string CustomerLine(int number, const std::string& name) {
    return std::to_string(number) + ",\"\"" + name +
           "\"\",\"\"van\"\",\"\"Piet\"\",\"\"Dorpsstraat\"\",\"\"12\"\",NULL,\"\"Utrecht\"\",\"\"1234AB\"\","
           "\"\"NL\"\","
           "\"\"030-1234567\"\",NULL,NULL,\"\"info@example.nl\"\",\"\"Piet\"\"\r\n";
}
}  // namespace

class ListSyncTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        peer = std::make_unique<WebshopPeer>(folder.File("peer"));
        peer->UseInSettings();
        WriteData("assortiment.csv", kArticles);
        WriteData("klanten.txt", CustomerLine(12, "Jansen") + CustomerLine(40, "Bakker"));
    }
    void TearDown() override {
        peer.reset();
        StoreTest::TearDown();
    }

    void WriteData(const std::string& name, const std::string& bytes) {
        WriteFileBytes(peer->DataFolder() + "/" + name, bytes);
    }
    std::string Masked(const std::string& path, const std::string& query) {
        return "https://" + peer->Domain() + "/site/api/" + path + "?username=bus07&token=***" + query;
    }
    std::vector<std::string> Customers() {
        return QueryRows("select klantnummer,achternaam,voorvoegsel,plaats from klantlijst order by klantnummer");
    }
    std::vector<std::string> DayLogMessages() {
        std::vector<std::string> messages;
        for (const std::string& line : DayLogLines()) messages.push_back(line.substr(15));
        return messages;
    }
    // Nothing the person saw or any log holds carries the token.
    void ExpectTokenNowhere() {
        for (const std::string& event : person.events)
            EXPECT_EQ(event.find(WebshopPeer::kToken), std::string::npos) << event;
        for (const std::string& file : {folder.File("log.txt"), DayLogPath()}) {
            const std::string text = FileExists(file) ? ReadFileBytes(file) : std::string();
            EXPECT_EQ(text.find(WebshopPeer::kToken), std::string::npos) << file;
        }
    }

    std::unique_ptr<WebshopPeer> peer;
};

TEST_F(ListSyncTest, BothListsAreDownloadedAndImported) {
    Exec("insert into klantlijst (klantnummer,achternaam) values(99,'Oud')");
    SyncLists();
    EXPECT_EQ(QueryRows("select APN,tag,ean from assortiment order by APN"),
              (std::vector<std::string>{"4711|ob|8710000004711", "4712|00|8710000004712", "4713|00|8710000004713",
                                        "4714|00|8710000004714"}));
    EXPECT_EQ(Customers(), (std::vector<std::string>{"12|Jansen|van|Utrecht", "40|Bakker|van|Utrecht"}));
    EXPECT_EQ(person.events,
              (std::vector<std::string>{"inform: Assortiment is opgehaald", "inform: Klantinformatie is opgehaald"}));
    EXPECT_EQ(DayLogMessages(), (std::vector<std::string>{"Assortiment opgehaald", "Klanten opgehaald"}));
    EXPECT_EQ(ReadFileBytes(AssortmentFilePath()), kArticles + '\0');
    EXPECT_EQ(ReadFileBytes(CustomerListFilePath()), CustomerLine(12, "Jansen") + CustomerLine(40, "Bakker"));
    EXPECT_FALSE(FileExists(Settings.ExeFolder + "/temp.txt"));
    EXPECT_TRUE(person.everBusy);
    EXPECT_EQ(person.busyDepth, 0);
    EXPECT_EQ(person.progress.front(), "Assortiment ophalen");
    EXPECT_EQ(person.progress.back(), "");
    EXPECT_GT(person.keepPaintedCalls, 0);
    // The downloads asked with the fixed download user and the settings in the query.
    for (const webshopsim::ReceivedRequest& request : peer->sim.Requests()) {
        ASSERT_TRUE(request.auth.has_value());
        EXPECT_EQ(request.auth->user, "25");
        EXPECT_EQ(request.status, 200);
    }
}

TEST_F(ListSyncTest, EmptyAnswersLeaveNoArticlesAndStopAtTheMissingCustomerList) {
    Exec("insert into assortiment (APN) values(1)");
    peer->sim.SetEmptyDownloads(true);
    SyncLists();
    EXPECT_EQ(ReadFileBytes(AssortmentFilePath()), std::string(1, '\0'));
    EXPECT_EQ(QueryInt("select count(*) from assortiment"), 0);
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Assortiment is opgehaald",
                                                       "inform: " + CustomerListFilePath() + " is niet gevonden."}));
    EXPECT_EQ(DayLogMessages(), (std::vector<std::string>{"Assortiment opgehaald"}));
    EXPECT_EQ(person.busyDepth, 0);
}

TEST_F(ListSyncTest, AFailedDownloadIsToldAndTheEarlierFileImportedAgain) {
    WriteFileBytes(AssortmentFilePath(), kHeader + ArticleLine(1, "", "x", "1") + '\0');
    WriteFileBytes(CustomerListFilePath(), CustomerLine(7, "Eerder"));
    peer->sim.SetDownloadStatus(503);
    SyncLists();
    EXPECT_EQ(person.events,
              (std::vector<std::string>{"inform: Fout bij ophalen prijslijst van " + Masked("csvget.php", "") +
                                            ": 503: HTTP/1.1 503 Service Unavailable",
                                        "inform: Assortiment is opgehaald",
                                        "inform: Fout bij ophalen XML van " +
                                            Masked("retrieveinfo.php", "&type=7&truncate=false") +
                                            ": 503: HTTP/1.1 503 Service Unavailable",
                                        "inform: Klantinformatie is opgehaald"}));
    EXPECT_EQ(ReadFileBytes(folder.File("log.txt")),
              JoinLines({person.events[0].substr(8), person.events[2].substr(8)}));
    EXPECT_EQ(QueryRows("select APN from assortiment"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(Customers(), (std::vector<std::string>{"7|Eerder|van|Utrecht"}));
    ExpectTokenNowhere();
}

TEST_F(ListSyncTest, NoAnswerAndNoEarlierFileStopsTheSynchronisation) {
    Exec("insert into assortiment (APN) values(1)");
    const std::string domain = peer->Domain();
    peer.reset();
    Settings.Domein = domain;
    SyncLists();
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Fout bij ophalen prijslijst van https://" + domain +
                                                           "/site/api/csvget.php?username=bus07&token=***: -1: ",
                                                       "inform: " + AssortmentFilePath() + " is niet gevonden."}));
    EXPECT_EQ(QueryInt("select count(*) from assortiment"), 1);
    EXPECT_TRUE(DayLogMessages().empty());
    ExpectTokenNowhere();
}

TEST_F(ListSyncTest, AnUntrustedCertificateIsAFailedDownload) {
    peer.reset();
    peer = std::make_unique<WebshopPeer>(folder.File("untrusted"), PeerCertificate::UntrustedCa);
    peer->UseInSettings();
    WriteData("assortiment.csv", kArticles);
    DownloadAssortment();
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Fout bij ophalen prijslijst van " +
                                                       Masked("csvget.php", "") + ": -1: "}));
    EXPECT_FALSE(FileExists(AssortmentFilePath()));
}

TEST_F(ListSyncTest, TheCustomerListComesFromTheLastDocument) {
    // Data lines that close the first document and open a second one.
    WriteData("klanten.txt", CustomerLine(1, "Eerste") +
                                 "]]></data>\r\n</document>\r\n<document type=\"7\">\r\n<data><![CDATA[" +
                                 CustomerLine(2, "Tweede") + CustomerLine(3, "Derde"));
    DownloadDocument(7);
    ImportCustomerList();
    EXPECT_EQ(Customers(), (std::vector<std::string>{"2|Tweede|van|Utrecht", "3|Derde|van|Utrecht"}));
}

TEST_F(ListSyncTest, BadLinesArePassedOverSilently) {
    WriteData("assortiment.csv", kHeader + ArticleLine(1, "", "x", "1") + "x;no number\r\n\xFF\xFE;\r\n" +
                                     ArticleLine(2, "EOL", "y", "2") + "3;Merk;VP3;Dranken;Fr");  // cut short
    WriteData("klanten.txt", "12,\"\"Te weinig\"\"\r\n" + CustomerLine(13, "Caf\xE9") + "14,\"\"Open\r\n" +
                                 CustomerLine(15, std::string(120, 'x')) + CustomerLine(16, "Laatste"));
    SyncLists();
    EXPECT_EQ(QueryRows("select APN,merk,vendorpartnr,cat,subcat,tag from assortiment order by APN"),
              (std::vector<std::string>{"1|Merk|VP1|Dranken|Fris|00", "2|Merk|VP2|Dranken|Fris|ob",
                                        "3|Merk|VP3|Dranken|Fr|00"}));
    EXPECT_EQ(Customers(), (std::vector<std::string>{"13|Caf\xE9|van|Utrecht", "16|Laatste|van|Utrecht"}));
    EXPECT_EQ(person.events,
              (std::vector<std::string>{"inform: Assortiment is opgehaald", "inform: Klantinformatie is opgehaald"}));
}

TEST_F(ListSyncTest, AnIncompleteDocumentLeavesTheEarlierListAndIsTold) {
    WriteFileBytes(CustomerListFilePath(), CustomerLine(7, "Eerder"));
    struct Case {
        std::string body;
        std::vector<std::string> events;
    };
    const std::string incomplete =
        "inform: Onvolledig XML-document van " + Masked("retrieveinfo.php", "&type=7&truncate=false");
    const std::vector<Case> cases = {
        // The data never end.
        {"<info>\r\n<document type=\"7\">\r\n<data><![CDATA[" + CustomerLine(1, "Half"), {incomplete}},
        // Cut off inside the document line.
        {"<info>\r\n<document ty", {}},
        // Not a document at all.
        {"<html><body>Onderhoud</body></html>\r\n", {}},
    };
    for (const Case& c : cases) {
        person.events.clear();
        peer->sim.SetDownloadBody(c.body);
        DownloadDocument(7);
        EXPECT_EQ(person.events, c.events) << c.body;
        EXPECT_EQ(ReadFileBytes(CustomerListFilePath()), CustomerLine(7, "Eerder")) << c.body;
    }
    ExpectTokenNowhere();
}

TEST_F(ListSyncTest, AnArticleListCutShortKeepsItsWholeLines) {
    const std::string list = kHeader + ArticleLine(1, "", "x", "1") + ArticleLine(2, "EOL", "y", "2");
    peer->sim.SetDownloadBody(list.substr(0, list.size() - 20));
    DownloadAssortment();
    ImportAssortment();
    EXPECT_EQ(QueryRows("select APN,omschrijving,tag,ifnull(ean,'-') from assortiment order by APN"),
              (std::vector<std::string>{"1|Artikel 1|00|1", "2|Artikel 2|00|"}));
}

TEST_F(ListSyncTest, AFiftyMegabyteAnswerIsReadWhole) {
    // One line of 50 MB in the customer data, between two good customers.
    WriteData("klanten.txt",
              CustomerLine(1, "Voor") + std::string(50 * 1024 * 1024, 'x') + "\r\n" + CustomerLine(2, "Na"));
    DownloadDocument(7);
    ImportCustomerList();
    EXPECT_EQ(Customers(), (std::vector<std::string>{"1|Voor|van|Utrecht", "2|Na|van|Utrecht"}));
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Klantinformatie is opgehaald"}));
}

TEST_F(ListSyncTest, AFloodOrATrickleEndsAtItsLimitWithADayLogLine) {
    using namespace std::chrono_literals;
    WriteFileBytes(AssortmentFilePath(), "eerder");
    const uint64_t twoGigabytes = uint64_t{2} << 30;
    const std::string stopped = "Webverzoek " + Masked("csvget.php", "") + " afgebroken: ";
    struct Case {
        webshopsim::StreamedAnswer answer;
        std::chrono::milliseconds totalLimit;
        size_t sizeLimit;
        std::string dayLogLine;
    };
    const Case cases[] = {
        {{twoGigabytes, 64 * 1024, 0ms, true}, 60s, 1 << 20, stopped + "het antwoord is groter dan 1048576 bytes"},
        {{twoGigabytes, 64 * 1024, 0ms, false}, 60s, 1 << 20, stopped + "het antwoord is groter dan 1048576 bytes"},
        // A byte now and then, each within the read time-out, is ended by the total limit
        // only, also at less than a byte a second.
        {{twoGigabytes, 1, 1500ms, false},
         5s,
         WebClient::kAnswerSizeLimit,
         stopped + "het duurde langer dan 5 seconden"},
    };
    IdHTTP().SetReadTimeout(2s);
    for (const Case& c : cases) {
        person.events.clear();
        peer->sim.SetStreamedDownloads(c.answer);
        IdHTTP().SetLimits(c.totalLimit, c.sizeLimit);
        DownloadAssortment();
        EXPECT_EQ(DayLogMessages().back(), c.dayLogLine) << IdHTTP().LastAnswer().error;
        ASSERT_EQ(person.events.size(), 1u);
        EXPECT_TRUE(person.events[0].starts_with("inform: Fout bij ophalen prijslijst van ")) << person.events[0];
        EXPECT_EQ(ReadFileBytes(AssortmentFilePath()), "eerder");
    }
    ExpectTokenNowhere();
}

class VanStockSyncTest : public ListSyncTest {};

TEST_F(VanStockSyncTest, StockReplacedAndOrdersUploadedBeforeTheStampRemoved) {
    SetFixedClock(LocalTime{2024, 1, 31, 14, 5, 0});
    Exec(
        "insert into bestelling values"
        "(1,12,'2024-01-29 10:00',1,null,'aanvul','2024-01-30 08:00:00'),"
        "(2,12,'2024-01-29 10:00',1,null,'destroy','2024-01-31 09:30:00'),"
        "(3,12,'2024-01-29 10:00',1,null,'restock','2024-01-31 10:30:00'),"
        "(4,12,'2024-01-29 10:00',1,null,'backorder',null),"
        "(5,12,'2024-01-29 10:00',0,null,'aanvul',null)");
    Exec("insert into bestelregels values(1,1,4711,2),(2,1,4711,1),(3,1,4711,1),(4,1,4711,1),(5,1,4711,1)");
    Exec("insert into voorraad values(1,1)");
    SelectedCustomer = 12;
    WriteData("voorraad.txt", "202401311000\nprobeer;1\n4711;12\n4711;99\n42;3\n");
    SyncVanStock();
    EXPECT_EQ(QueryRows("select APN,aantal from voorraad order by APN"), (std::vector<std::string>{"42|3", "4711|12"}));
    EXPECT_EQ(QueryRows("select bestelnummer from bestelling order by 1"), (std::vector<std::string>{"3", "4", "5"}));
    EXPECT_EQ(QueryRows("select bestelnummer from bestelregels order by 1"), (std::vector<std::string>{"3", "4", "5"}));
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Voorraad is bijgewerkt"}));
    EXPECT_EQ(DayLogMessages(), (std::vector<std::string>{"Voorraad gedownload", "Voorraad opgehaald"}));
    EXPECT_FALSE(person.everBusy);
    EXPECT_TRUE(FileExists(TodayFolder() + "/Backup1405.txt"));
    EXPECT_EQ(dm.cdsDBsBestel.RecordCount(), 1);
}

TEST_F(VanStockSyncTest, AFailedDownloadImportsTheEarlierFileAgain) {
    WriteFileBytes(VanStockFilePath(), "202401311000\r\n4711;5\r\n");
    peer->sim.SetDownloadStatus(404);
    SyncVanStock();
    EXPECT_EQ(QueryRows("select APN,aantal from voorraad"), (std::vector<std::string>{"4711|5"}));
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Fout bij ophalen XML van " +
                                                           Masked("retrieveinfo.php", "&type=8&truncate=false") +
                                                           ": 404: HTTP/1.1 404 Not Found",
                                                       "inform: Voorraad is bijgewerkt"}));
    ExpectTokenNowhere();
}

TEST_F(VanStockSyncTest, NoStockFileAtAllStopsBeforeTheImport) {
    Exec("insert into voorraad values(4711,5)");
    peer->sim.SetEmptyDownloads(true);
    SyncVanStock();
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: " + VanStockFilePath() + " is niet gevonden."}));
    EXPECT_EQ(QueryInt("select count(*) from voorraad"), 1);
    EXPECT_TRUE(DayLogMessages().empty());
}
