/*
 * Runs UploadOrders and its parts against a local web-shop simulator under a fixed clock, with
 * customer 325 inserted in SetUp. Helpers insert orders and their lines, write the waiting XML
 * file into bestel, and read back the upload moment, the day log and the files moved into today's
 * folder. TearDown checks that the web-shop token never appears in person events, the day log or
 * log.txt. The tests cover an accepted upload and its answer check, refusals, unanswered posts
 * that leave a .onderweg marker and ask before sending again, moves that would overwrite a file,
 * failed writes after acceptance, and the closing report of open customers.
 */
#include "base/Clock.h"
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "context/Selection.h"
#include "context/Settings.h"
#include "exchange/OrderFiles.h"
#include "exchange/OrderUpload.h"
#include "net/WebClient.h"
#include "support/OrderFileText.h"
#include "support/TestDatabase.h"
#include "support/WebshopPeer.h"
#include "visit/CustomerSelection.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

using webshopsim::AnswerFault;
using webshopsim::Endpoint;

namespace {

using Line = OrderFileLine;

// An answer listing these products in the web shop's layout.
std::string AnswerText(const std::vector<std::pair<std::string, std::string>>& products) {
    // Each product gets CR LF line ends, an empty batch and branch 12; only the sku and the
    // quantity vary.
    std::string text = "<orderresponse>\r\n<products>\r\n";
    for (const auto& [sku, quantity] : products)
        text += "<product>\r\n<sku>" + sku + "</sku>\r\n<batch></batch>\r\n<branch>12</branch>\r\n<quantity>" +
                quantity + "</quantity>\r\n</product>\r\n";
    return text + "</products>\r\n</orderresponse>\r\n";
}

int Mode(const std::string& path) {
    struct stat st {};
    // Returns the permission bits, for example 0600, or -1 when stat fails, as it does for a
    // missing file.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

class OrderUploadTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The fixed clock makes both the kStamp prefix of day-log lines and the minute suffix of
        // moved file names predictable.
        SetFixedClock(LocalTime{2024, 3, 5, 14, 32, 0});
        peer.UseInSettings();
        // The customer's surname and place are what the resend question and the not-uploaded
        // messages print after the number.
        Exec("insert into klantlijst (klantnummer,achternaam,plaats) values (325,'Jansen','Utrecht')");
    }

    void TearDown() override {
        // The token shows nowhere that a person or a log can see.
        std::vector<std::string> seen = person.events;
        for (const std::string& line : DayLogLines()) seen.push_back(line);
        // log.txt is read through a relative path, so it is looked up in the working directory.
        if (FileExists("log.txt")) seen.push_back(ReadFileBytes("log.txt"));
        for (const std::string& text : seen) EXPECT_EQ(text.find(WebshopPeer::kToken), std::string::npos) << text;
        StoreTest::TearDown();
    }

    // An order of customer 325 with its lines; uploaded is the uploaddatum or "null".
    void Order(int number, int status, const std::string& uploaded, const std::vector<Line>& lines) {
        // Columns are positional: number, customer 325, a fixed order time, status, a null, the
        // kind 'aanvul' and the upload moment. uploaded is pasted in as SQL, so a date needs its
        // quotes while "null" and "now()" go in bare.
        Exec("insert into bestelling values(" + std::to_string(number) + ",325,'2024-03-05 10:00:00'," +
             std::to_string(status) + ",null,'aanvul'," + uploaded + ")");
        // Lines are numbered from 1 in list order, and each gets the APN and quantity of its Line.
        for (size_t i = 0; i < lines.size(); ++i)
            Exec("insert into bestelregels values(" + std::to_string(number) + "," + std::to_string(i + 1) + "," +
                 std::to_string(lines[i].apn) + "," + std::to_string(lines[i].quantity) + ")");
    }
    // A finished order that waits for its upload, with its file in the bestel folder.
    void WaitingOrder(int number, const std::vector<Line>& lines) {
        // Status 1 with no upload moment is the state of a finished order that waits to be posted.
        Order(number, 1, "null", lines);
        WriteFileBytes(Waiting(std::to_string(number) + ".xml"), DeliveryOrderFileText(325, lines), true);
    }

    std::string Waiting(const std::string& name) { return Settings.ExeFolder + "/bestel/" + name; }
    std::string Today(const std::string& name) { return EnsureTodayFolder() + "/" + name; }
    std::string Uploaded(int number) {
        // ifnull turns a missing upload moment into "-", which the tests read as "not uploaded".
        return QueryText("select ifnull(uploaddatum,'-') from bestelling where bestelnummer=" + std::to_string(number));
    }
    std::vector<std::string> SortedDayLog() {
        std::vector<std::string> lines = DayLogLines();
        // Sorting lets a test compare a set of lines without pinning down the order in which
        // orders were handled.
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    // Waits until the peer holds this many orders (a stalled one arrives late).
    void AwaitOrdersAtPeer(size_t count) {
        // Waits up to 3000 × 10 ms = 30 s, so a stalled order that reaches the simulator after
        // UploadOrders returned is still counted.
        for (int i = 0; i < 3000 && peer.sim.Orders().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(peer.sim.Orders().size(), count);
    }
    // This file beside the waiting one is left when a post may have reached the shop without an
    // answer. The tests expect it to disappear once the order is uploaded.
    std::string Marker(int number) { return Waiting(std::to_string(number) + ".onderweg"); }
    // How often the web shop took an order with this body.
    long Placed(const std::string& body) {
        const std::vector<webshopsim::ReceivedOrder> orders = peer.sim.Orders();
        // Only orders the shop actually placed, with exactly this body, are counted, so repeated
        // posts of one order add up.
        return std::count_if(orders.begin(), orders.end(),
                             [&](const auto& order) { return order.placed && order.body == body; });
    }
    // The exact question UploadOrders asks before it posts again an order that has a marker.
    static std::string ResendQuestion(int number) {
        const std::string nr = std::to_string(number);
        return "ask: Bestelling " + nr +
               " van klant 325, Jansen Utrecht is al eens verstuurd, maar de webshop heeft daar niet op "
               "geantwoord. Mogelijk heeft de webshop deze bestelling al; dat is te zien met \"Check webshop\" bij "
               "Beheer - Overzicht. Bestelling " +
               nr + " opnieuw versturen?";
    }

    const std::vector<Line> kLines{{4711, 3}, {42, 2}};
    const std::string kStamp = "20240305 14:32 ";
    const std::string kResendQuestion = ResendQuestion(123);
    WebshopPeer peer{folder.Path()};
};

}  // namespace

TEST_F(OrderUploadTest, AcceptedOrderIsRecordedFiledAndCheckedThenTheVisitListIsBack) {
    WaitingOrder(123, kLines);
    // Order 7 stays open (status 0), so the closing report names customer 325 and the visit list
    // comes back holding order 7.
    Order(7, 0, "null", {});
    SelectedCustomer = 325;

    UploadOrders();

    ASSERT_EQ(peer.sim.Orders().size(), 1u);
    EXPECT_EQ(peer.sim.Orders()[0].status, 200) << peer.sim.Orders()[0].refusal;
    EXPECT_NE(Uploaded(123), "-");
    EXPECT_FALSE(FileExists(Waiting("123.xml")));
    // The file moved into today's folder is named by the order number followed by the fixed
    // clock's date and minute, and it keeps the posted body.
    EXPECT_EQ(ReadFileBytes(Today("123202403051432.xml")), DeliveryOrderFileText(325, kLines));
    EXPECT_EQ(ReadFileBytes(Today("123response.xml")), peer.sim.Orders()[0].answer);
    EXPECT_EQ(Mode(Today("123202403051432.xml")), 0600);
    EXPECT_EQ(Mode(Today("123response.xml")), 0600);
    // A responseLog file is written only when the answer differs from the order.
    EXPECT_FALSE(FileExists(Today("123responseLog202403051432.txt")));
    EXPECT_EQ(DayLogLines(), (std::vector<std::string>{kStamp + "Upload gelukt van " + Waiting("123.xml"),
                                                       kStamp + "Bestelnr 123 succesvol ge-upload",
                                                       kStamp + "Van klantnummer 325 staan nog bestellingen open."}));
    EXPECT_EQ(person.events,
              (std::vector<std::string>{"inform: Van klantnummer 325 staan nog bestellingen open.", "inform: Klaar"}));
    // everBusy shows the busy state was entered, and a depth of 0 shows each level was left again.
    EXPECT_TRUE(person.everBusy);
    EXPECT_EQ(person.busyDepth, 0);
    ASSERT_EQ(dm.cdsDBsBestel.RecordCount(), 1);
    EXPECT_EQ(dm.cdsDBsBestel.AsInteger("bestelnummer"), 7);
}

TEST_F(OrderUploadTest, OrderFilesAsFinishingWritesThemAreAcceptedAndMatchTheirAnswers) {
    Settings.persnr = 7;
    Settings.filiaalnummer = 12;
    // The assortment rows give WriteOrderFiles the articles of both orders.
    Exec(
        "insert into assortiment (APN,omschrijving,cat,subcat) values (4711,'Pindakaas','Brood','Beleg'),"
        "(42,'Room','Zuivel','Room')");
    Order(17, 0, "null", {{4711, 3}, {42, 2}});
    Exec("update bestelling set levorderref='restock' where bestelnummer=17");
    Exec("insert into bestelserienrs values(17,1,4711,'L2405')");
    Order(18, 0, "null", {{42, 5}});
    for (const int order : {17, 18}) {
        ReopenOrderList("where bestelnummer=" + std::to_string(order));
        WriteOrderFiles();
    }
    // Status 1 turns both finished orders into waiting ones, and removing the day log leaves only
    // the upload lines to compare.
    Exec("update bestelling set status=1");
    std::filesystem::remove(DayLogPath());

    UploadOrders();

    ASSERT_EQ(peer.sim.Orders().size(), 2u);
    for (const auto& received : peer.sim.Orders()) EXPECT_EQ(received.status, 200) << received.refusal;
    EXPECT_EQ(SortedDayLog(), (std::vector<std::string>{kStamp + "Bestelnr 17 succesvol ge-upload",
                                                        kStamp + "Bestelnr 18 succesvol ge-upload",
                                                        kStamp + "Upload gelukt van " + Waiting("17.xml"),
                                                        kStamp + "Upload gelukt van " + Waiting("18.xml")}));
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Klaar"}));
}

TEST_F(OrderUploadTest, BatchCodesWithXmlCharactersReachTheWebShopAsStored) {
    // Each code holds characters that XML must escape, and the last one holds a byte outside
    // ASCII.
    const std::vector<std::string> codes = {"A&B<C>", "\"L1\" 'L2'", "]]>", "Caf\xE9"};
    std::vector<Line> lines;
    for (size_t i = 0; i < codes.size(); ++i) lines.push_back({static_cast<int>(100 + i), 1});
    Order(17, 0, "null", lines);
    for (size_t i = 0; i < codes.size(); ++i)
        direct.Execute(
            "insert into bestelserienrs values(17," + std::to_string(i + 1) + "," + std::to_string(100 + i) + ",:code)",
            {SqlValue::Str(codes[i])});
    ReopenOrderList("where bestelnummer=17");
    WriteOrderFiles();
    Exec("update bestelling set status=1");

    UploadOrders();

    ASSERT_EQ(peer.sim.Orders().size(), 1u);
    const webshopsim::ReceivedOrder received = peer.sim.Orders()[0];
    ASSERT_EQ(received.status, 200) << received.refusal;
    std::vector<std::string> readBack;
    // value_or("-") makes a line without a batch code show as "-", which would not match any
    // stored code.
    for (const auto& line : received.order->lines) readBack.push_back(line.batchCode.value_or("-"));
    EXPECT_EQ(readBack, codes);
    // The body carries the escaped form, and the shop's parse turns it back into the stored text,
    // as readBack shows.
    EXPECT_NE(received.body.find("<Serienummer>A&amp;B&lt;C&gt;</Serienummer>\r\n"), std::string::npos);
}

TEST_F(OrderUploadTest, AnswerThatDiffersFromTheOrderIsShownAndReported) {
    struct Case {
        AnswerFault fault;
        std::string shown;
        std::string reported;
    };
    const Case cases[] = {
        {AnswerFault::WrongQuantity, "Van APN 4711 is niet het juiste aantal in de webshop-order geplaatst!",
         "Van APN 4711 is niet het juiste aantal in de webshop-order geplaatst!"},
        {AnswerFault::ExtraProduct, "Leverancierproductcode 4712 zit wel in de webshop-response maar niet in de order!",
         "Leverancierproductcode 4712 zit wel in de webshop-response maar niet in de order"},
        {AnswerFault::MissingProduct, "APN 42 is niet in de webshop-order geplaatst!",
         "APN 42 is niet in de webshop-order geplaatst!"},
    };
    int number = 200;
    for (const Case& c : cases) {
        const std::string nr = std::to_string(++number);
        // Each case makes the simulator's answer differ in one way and uses a new order number,
        // counting up from 201.
        peer.sim.SetAnswerFault(c.fault);
        WaitingOrder(number, kLines);
        person.events.clear();

        UploadOrders();

        EXPECT_EQ(person.events, (std::vector<std::string>{"inform: " + c.shown, "inform: Klaar"}));
        // The report holds the message with CR LF. For an unknown code it lacks the final "!" that
        // the shown message has.
        EXPECT_EQ(ReadFileBytes(Today(nr + "responseLog202403051432.txt")), c.reported + "\r\n");
        EXPECT_EQ(DayLogLines().back(), kStamp + "Meldingen bij bestelnr " + nr + " staan in de logfile");
        // The order still counts as uploaded; only the report shows the difference.
        EXPECT_NE(Uploaded(number), "-");
    }
}

TEST_F(OrderUploadTest, OnlyARefusalSendsTheOrderAgainUnasked) {
    // The web shop deals with the order as the status says (refuses it, sends it on
    // untaken, or takes it) and then answers with that status.
    enum class Outcome { Refused, MayHaveIt, SentOn };
    struct Case {
        int status;
        Outcome outcome;
        std::string statusLine;
    };
    // 4xx means nothing was stored, so the order goes again without a question. 5xx, 202 and 301
    // to 303 may have been stored, so a marker is left and the next upload asks. For 307 and 308
    // the client posts the same body again, the shop takes it with 200, and it is placed once.
    const Case cases[] = {
        {401, Outcome::Refused, "HTTP/1.1 401 Unauthorized"},
        {404, Outcome::Refused, "HTTP/1.1 404 Not Found"},
        {500, Outcome::MayHaveIt, "HTTP/1.1 500 Internal Server Error"},
        {502, Outcome::MayHaveIt, "HTTP/1.1 502 Bad Gateway"},
        {504, Outcome::MayHaveIt, "HTTP/1.1 504 Gateway Timeout"},
        {202, Outcome::MayHaveIt, "HTTP/1.1 202 Accepted"},
        {301, Outcome::MayHaveIt, "HTTP/1.1 301 Moved Permanently"},
        {302, Outcome::MayHaveIt, "HTTP/1.1 302 Found"},
        {303, Outcome::MayHaveIt, "HTTP/1.1 303 See Other"},
        {307, Outcome::SentOn, "HTTP/1.1 200 OK"},
        {308, Outcome::SentOn, "HTTP/1.1 200 OK"},
    };
    int number = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string nr = std::to_string(++number);
        const std::string path = Waiting(nr + ".xml");
        // A line of its own, so that the web shop tells this order's body from the others.
        const std::vector<Line> lines{{number, 1}};
        const std::string body = DeliveryOrderFileText(325, lines);
        WaitingOrder(number, lines);
        // The shop answers with this status after storing; 0, set further down, restores its
        // normal answers.
        peer.sim.SetStatusAfterStoring(c.status);
        std::filesystem::remove(DayLogPath());
        person.events.clear();

        UploadOrders();

        if (c.outcome == Outcome::SentOn) {
            EXPECT_EQ(Placed(body), 1);
            EXPECT_NE(Uploaded(number), "-");
            EXPECT_FALSE(FileExists(path));
            EXPECT_FALSE(FileExists(Marker(number)));
            EXPECT_EQ(DayLogLines(), (std::vector<std::string>{kStamp + "Upload gelukt van " + path,
                                                               kStamp + "Bestelnr " + nr + " succesvol ge-upload"}));
            EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Klaar"}));
            continue;
        }
        const bool mayHaveIt = c.outcome == Outcome::MayHaveIt;
        EXPECT_EQ(Placed(body), mayHaveIt ? 1 : 0);
        EXPECT_EQ(Uploaded(number), "-");
        EXPECT_EQ(ReadFileBytes(path), body);
        EXPECT_FALSE(FileExists(Today(nr + "response.xml")));
        EXPECT_EQ(FileExists(Marker(number)), mayHaveIt);
        const std::string notUploaded = "Bestelling " + nr + " van klant 325, Jansen Utrecht is nog niet ge-upload!";
        std::vector<std::string> log{
            kStamp + (c.status >= 400 ? "HTTP-post-error bij uploaden " + path
                                      : "Geen OK-code bij uploaden " + path + ": " + c.statusLine),
            kStamp + "Fout met uploaden bestelling " + nr + ": " + c.statusLine};
        if (mayHaveIt) {
            log.push_back(kStamp + "Bestelling " + nr +
                          " is mogelijk toch bij de webshop aangekomen: de volgende upload vraagt eerst of hij "
                          "opnieuw verstuurd moet worden.");
        }
        log.push_back(kStamp + notUploaded);
        EXPECT_EQ(DayLogLines(), log);
        EXPECT_EQ(person.events, (std::vector<std::string>{"inform: " + notUploaded, "inform: Klaar"}));

        // The web shop answers as usual again. A refused order goes without a question (an
        // unexpected one fails the test); one the web shop may have waits for a Yes.
        peer.sim.SetStatusAfterStoring(0);
        // For a refusal, the first pass (No) sends the order without a question and the loop
        // stops. For a may-have-it order, No sends nothing and Yes posts it a second time.
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            person.events.clear();
            if (mayHaveIt) person.Answers({answer});

            UploadOrders();

            const bool yes = answer == Answer::Yes;
            EXPECT_EQ(Placed(body), mayHaveIt && yes ? 2 : 1);
            EXPECT_EQ(Uploaded(number) != "-", !mayHaveIt || yes);
            if (!mayHaveIt) {
                EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Klaar"}));
                break;
            }
            ASSERT_FALSE(person.events.empty());
            EXPECT_EQ(person.events[0], ResendQuestion(number));
        }
        // Either way the order ends uploaded, with its waiting file moved and its marker gone.
        EXPECT_FALSE(FileExists(path));
        EXPECT_FALSE(FileExists(Marker(number)));
    }
}

TEST_F(OrderUploadTest, NoAnswerInTimeMeansNotUploaded) {
    IdHTTP().SetReadTimeout(std::chrono::seconds(1));
    // A 120 s stall against a 1 s read timeout makes the post time out before any answer comes.
    peer.sim.SetStall(std::chrono::seconds(120));
    WaitingOrder(123, kLines);

    UploadOrders();

    EXPECT_EQ(Uploaded(123), "-");
    EXPECT_TRUE(FileExists(Waiting("123.xml")));
    const std::vector<std::string> log = DayLogLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], kStamp + "HTTP-post-error bij uploaden " + Waiting("123.xml"));
    // No status line came back, so nothing follows the colon.
    EXPECT_EQ(log[1], kStamp + "Fout met uploaden bestelling 123: ");
    // Shows that the screen was kept painted at least once while the post was waiting.
    EXPECT_GT(person.keepPaintedCalls, 0);
}

TEST_F(OrderUploadTest, WebShopOfAnUntrustedAuthorityGetsNothing) {
    WebshopPeer untrusted(folder.Path() + "/untrusted", PeerCertificate::UntrustedCa);
    untrusted.UseInSettings();
    WaitingOrder(123, kLines);

    UploadOrders();

    // The certificate is refused before any order request is counted, so the file keeps waiting in
    // bestel.
    EXPECT_EQ(untrusted.sim.RequestCount(Endpoint::Order), 0);
    EXPECT_EQ(Uploaded(123), "-");
    EXPECT_TRUE(FileExists(Waiting("123.xml")));
    const std::vector<std::string> log = DayLogLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], kStamp + "HTTP-post-error bij uploaden " + Waiting("123.xml"));
    EXPECT_EQ(log[1], kStamp + "Fout met uploaden bestelling 123: ");
}

TEST_F(OrderUploadTest, FilesOfOrdersNotWaitingAreFiledWithoutSendingAndOtherNamesLeftAlone) {
    // Order 124 is still open and 125 is already uploaded, while 126 has no row. All three files
    // are filed into today's folder without a post, and names that are not a number with .xml stay
    // where they are.
    Order(124, 0, "null", kLines);                        // still open
    Order(125, 1, "'2024-03-04 10:00:00'", {{4711, 3}});  // uploaded yesterday
    for (const std::string name : {"124.xml", "125.xml", "126.xml", "notes.xml", "12a.xml", "127.txt"})
        WriteFileBytes(Waiting(name), "<Order>\r\n", true);
    ForceDirectories(DayFolderFor("20240304"));
    // 125's answer lies in the folder of its upload day, and its check passes. For 124 and 126 the
    // answer is looked for in today's folder and logged as not found.
    WriteFileBytes(DayFolderFor("20240304") + "/125response.xml", AnswerText({{"004711", "3"}}));

    UploadOrders();

    EXPECT_EQ(peer.sim.RequestCount(Endpoint::Order), 0);
    for (const std::string name : {"124", "125", "126"}) {
        EXPECT_FALSE(FileExists(Waiting(name + ".xml")));
        EXPECT_TRUE(FileExists(Today(name + "202403051432.xml")));
    }
    for (const std::string name : {"notes.xml", "12a.xml", "127.txt"}) EXPECT_TRUE(FileExists(Waiting(name)));
    EXPECT_EQ(SortedDayLog(),
              (std::vector<std::string>{
                  kStamp + "Bestelling 124 was al eens ge-upload.",
                  kStamp + "Bestelling 125 was al eens ge-upload.",
                  kStamp + "Bestelling 126 was al eens ge-upload.",
                  kStamp + "Bestelnr 125 succesvol ge-upload",
                  kStamp + "Response voor bestelnr 124 (" + Today("124response.xml") + ") niet gevonden",
                  kStamp + "Response voor bestelnr 126 (" + Today("126response.xml") + ") niet gevonden",
                  kStamp + "Van klantnummer 325 staan nog bestellingen open.",
              }));
}

TEST_F(OrderUploadTest, MoveThatWouldReplaceAnEarlierFileIsRefusedAndReported) {
    WaitingOrder(123, kLines);
    // A file already under the target name makes the move fail. The earlier file is kept and the
    // waiting file stays, yet the order is recorded as uploaded.
    WriteFileBytes(Today("123202403051432.xml"), "sent earlier");

    UploadOrders();

    const std::string message = "Bestelbestand " + Waiting("123.xml") +
                                " wilde niet verplaatsen naar 20240305/123202403051432.xml en wordt daardoor "
                                "mogelijk meerdere malen ge-upload!";
    EXPECT_NE(Uploaded(123), "-");
    EXPECT_EQ(ReadFileBytes(Today("123202403051432.xml")), "sent earlier");
    EXPECT_TRUE(FileExists(Waiting("123.xml")));
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: " + message, "inform: Klaar"}));
    // The message is the second line in the day log.
    EXPECT_EQ(DayLogLines()[1], kStamp + message);
}

TEST_F(OrderUploadTest, AnswerThatCannotBeReadIsReported) {
    Order(125, 1, "'2024-03-05 10:00:00'", {{4711, 3}});
    WriteFileBytes(Waiting("125.xml"), "<Order>\r\n", true);
    // Sku "A4711" is not a number, so checking this existing answer fails and is reported as an
    // answer that could not be processed.
    WriteFileBytes(Today("125response.xml"), AnswerText({{"A4711", "3"}}));

    UploadOrders();

    const std::string message =
        "Het antwoord van de webshop op bestelling " + Waiting("125.xml") + " wilde niet goed verwerken";
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: " + message, "inform: Klaar"}));
    EXPECT_EQ(DayLogLines(),
              (std::vector<std::string>{kStamp + "Bestelling 125 was al eens ge-upload.", kStamp + message}));
}

TEST_F(OrderUploadTest, EndReportsOpenCustomersAndOnlyTheFirstOrderNotUploaded) {
    // Orders 1 to 3 are open (status 0) for customers 40 and 12. Orders 50 and 51 are waiting
    // without an upload moment, and 52 is already uploaded. With no file in bestel, nothing is
    // posted.
    Exec(
        "insert into bestelling values(1,40,now(),0,null,'aanvul',null),(2,12,now(),0,null,'destroy',null),"
        "(3,12,now(),0,null,'aanvul',null),(50,999,now(),1,null,'aanvul',null),(51,325,now(),1,null,'backorder',null),"
        "(52,325,now(),1,null,'aanvul','2000-01-01')");

    UploadOrders();

    EXPECT_EQ(peer.sim.RequestCount(Endpoint::Order), 0);
    // Open customers are listed in ascending number, 12 before 40. Of the orders not uploaded,
    // only 50 is reported, not 51.
    EXPECT_EQ(person.events,
              (std::vector<std::string>{"inform: Van klantnummer 12 staan nog bestellingen open.",
                                        "inform: Van klantnummer 40 staan nog bestellingen open.",
                                        "inform: Bestelling 50 is nog niet ge-upload!", "inform: Klaar"}));
    EXPECT_EQ(DayLogLines(), (std::vector<std::string>{kStamp + "Van klantnummer 12 staan nog bestellingen open.",
                                                       kStamp + "Van klantnummer 40 staan nog bestellingen open.",
                                                       kStamp + "Bestelling 50 is nog niet ge-upload!"}));
}

TEST_F(OrderUploadTest, AnswerCheckComparesWholeCodesAndQuantitiesWithoutSign) {
    struct Case {
        std::string name;
        std::vector<Line> lines;
        std::vector<std::pair<std::string, std::string>> products;
        std::vector<std::string> messages;  // shown, and reported without a final "!" for unknown codes
    };
    // Leading zeros and a minus sign are ignored. Codes are compared as whole numbers, so 123 does
    // not match 12. A repeated APN checks every entry against the first line, so 2 mismatches 3. A
    // quantity that is not a number counts as 0.
    const Case cases[] = {
        {"leading zeros and sign", {{4711, 3}, {42, 2}}, {{"004711", "-3"}, {"42", "2"}}, {}},
        {"code 123 is not APN 12",
         {{12, 1}},
         {{"123", "1"}},
         {"Leverancierproductcode 123 zit wel in de webshop-response maar niet in de order",
          "APN 12 is niet in de webshop-order geplaatst!"}},
        {"same APN twice: every entry against the first line",
         {{4711, 3}, {4711, 2}},
         {{"4711", "3"}, {"4711", "2"}},
         {"Van APN 4711 is niet het juiste aantal in de webshop-order geplaatst!"}},
        {"quantity that is no number counts as 0",
         {{4711, 3}},
         {{"4711", "drie"}},
         {"Van APN 4711 is niet het juiste aantal in de webshop-order geplaatst!"}},
    };
    int number = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string nr = std::to_string(++number);
        Order(number, 1, "now()", c.lines);
        WriteFileBytes(Today(nr + "response.xml"), AnswerText(c.products));
        person.events.clear();

        // Reads today's answer file for this order number and compares it with the order's lines.
        CheckUploadResponse(nr);

        std::vector<std::string> shown;
        // Messages about an unknown code are shown with a final "!" that the report leaves out.
        for (const std::string& message : c.messages)
            shown.push_back("inform: " + message + (message.starts_with("Leverancier") ? "!" : ""));
        EXPECT_EQ(person.events, shown);
        const std::string report = Today(nr + "responseLog202403051432.txt");
        if (c.messages.empty()) {
            EXPECT_FALSE(FileExists(report));
            EXPECT_EQ(DayLogLines().back(), kStamp + "Bestelnr " + nr + " succesvol ge-upload");
        } else {
            // The report holds all messages in order, joined into lines.
            EXPECT_EQ(ReadFileBytes(report), JoinLines(c.messages));
            EXPECT_EQ(DayLogLines().back(), kStamp + "Meldingen bij bestelnr " + nr + " staan in de logfile");
        }
    }
}

TEST_F(OrderUploadTest, AnswerCheckRefusesAnArticleCodeThatIsNoNumber) {
    Order(123, 1, "now()", kLines);
    // Both a non-numeric sku and one made only of zeros make the check throw.
    for (const std::string sku : {"47x1", "000000"}) {
        WriteFileBytes(Today("123response.xml"), AnswerText({{sku, "3"}}));
        EXPECT_ANY_THROW(CheckUploadResponse("123")) << sku;
    }
}

TEST_F(OrderUploadTest, AnOrderLeftWithoutAnswerIsSentAgainOnlyWhenThePersonSaysSo) {
    // The web shop takes the order but answers only after the van stopped waiting (the
    // client gives up some seconds after the last byte of the order went out).
    IdHTTP().SetReadTimeout(std::chrono::seconds(1));
    // The shop stores the order but answers after 15 s, while the client gives up after 1 s. The
    // stall is lifted afterwards and the test waits until the order shows at the peer.
    peer.sim.SetStall(std::chrono::seconds(15));
    WaitingOrder(123, kLines);

    UploadOrders();
    peer.sim.SetStall(std::chrono::milliseconds(0));
    AwaitOrdersAtPeer(1);

    EXPECT_EQ(Uploaded(123), "-");
    EXPECT_TRUE(FileExists(Waiting("123.xml")));
    EXPECT_TRUE(FileExists(Marker(123)));
    ASSERT_GE(DayLogLines().size(), 3u);
    EXPECT_EQ(DayLogLines()[2], kStamp +
                                    "Bestelling 123 is mogelijk toch bij de webshop aangekomen: de volgende "
                                    "upload vraagt eerst of hij opnieuw verstuurd moet worden.");

    // Each press answers the resend question. No keeps the file and marker and logs that, while
    // Yes posts a second copy and completes the upload.
    struct Press {
        Answer answer;
        size_t ordersAtPeer;
        bool uploaded;
    };
    for (const Press& press : {Press{Answer::No, 1, false}, Press{Answer::Yes, 2, true}}) {
        SCOPED_TRACE(press.answer == Answer::Yes ? "Yes" : "No");
        person.events.clear();
        person.Answers({press.answer});
        std::filesystem::remove(DayLogPath());

        UploadOrders();

        ASSERT_FALSE(person.events.empty());
        EXPECT_EQ(person.events[0], kResendQuestion);
        EXPECT_EQ(peer.sim.Orders().size(), press.ordersAtPeer);
        EXPECT_EQ(Uploaded(123) != "-", press.uploaded);
        EXPECT_EQ(FileExists(Waiting("123.xml")), !press.uploaded);
        EXPECT_EQ(FileExists(Marker(123)), !press.uploaded);
        if (!press.uploaded) {
            EXPECT_EQ(DayLogLines()[0], kStamp +
                                            "Bestelling 123 niet opnieuw verstuurd: mogelijk heeft de webshop deze "
                                            "al. Het bestand blijft wachten.");
        }
    }
}

TEST_F(OrderUploadTest, ADroppedConnectionPostsTheOrderOncePerPressAndTheNextPressAsks) {
    // A download first, so that the client holds a kept-alive connection to the web shop.
    WriteFileBytes(peer.DataFolder() + "/assortiment.csv", "APN;merk\r\n");
    ConfigureHttpClient(Settings.filtoken);
    // The GET leaves a kept-alive connection. With orders dropped, the post counts once at the
    // shop and leaves a marker, so the next run asks instead of posting.
    ASSERT_FALSE(
        IdHTTP().Get("https://" + peer.Domain() + "/site/api/csvget.php?username=bus07&token=geheim42").failed);
    peer.sim.SetDropOrders(true);
    WaitingOrder(123, kLines);

    UploadOrders();

    EXPECT_EQ(peer.sim.RequestCount(Endpoint::Order), 1);
    EXPECT_EQ(Uploaded(123), "-");
    EXPECT_TRUE(FileExists(Marker(123)));

    person.events.clear();
    person.Answers({Answer::No});
    UploadOrders();
    EXPECT_EQ(peer.sim.RequestCount(Endpoint::Order), 1);
    ASSERT_FALSE(person.events.empty());
    EXPECT_EQ(person.events[0], kResendQuestion);
}

TEST_F(OrderUploadTest, ARequestRefusedBeforeAnythingWentOutIsTriedAgainWithoutAQuestion) {
    WebshopPeer untrusted(folder.Path() + "/untrusted", PeerCertificate::UntrustedCa);
    WebshopPeer gone(folder.Path() + "/gone");
    const std::string closed = gone.Domain();
    gone.sim.Stop();
    WaitingOrder(123, kLines);
    // A refused certificate and a stopped server both fail before the order went out, so no marker
    // is left and the later upload to the working peer sends without asking.
    for (const std::string& domain : {untrusted.Domain(), closed}) {
        SCOPED_TRACE(domain);
        Settings.Domein = domain;
        UploadOrders();
        EXPECT_EQ(Uploaded(123), "-");
        EXPECT_FALSE(FileExists(Marker(123)));
    }
    peer.UseInSettings();
    person.events.clear();

    UploadOrders();

    EXPECT_EQ(peer.sim.Orders().size(), 1u);
    EXPECT_NE(Uploaded(123), "-");
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Klaar"}));
}

TEST_F(OrderUploadTest, AnAcceptanceThatCannotBeRecordedIsRecordedByALaterUploadWithoutSendingOrAsking) {
    WaitingOrder(123, kLines);
    const std::string body = DeliveryOrderFileText(325, kLines);
    // The upload moment is the first statement after the web shop's answer.
    StatementFaults faults{.failAt = 1};
    dm.DBsales.InjectFaults(&faults);

    // The shop placed the order but the upload moment could not be stored, so NotRecorded is
    // returned and the marker keeps the acceptance instead.
    EXPECT_EQ(UploadOrderFile("123"), UploadResult::NotRecorded);
    dm.DBsales.InjectFaults(nullptr);

    const std::string told =
        "Bestelling 123 is door de webshop aangenomen, maar dat kon niet worden vastgelegd (Injected fault in "
        "statement 1). De volgende upload legt het vast, zonder de bestelling opnieuw te versturen.";
    EXPECT_EQ(Placed(body), 1);
    EXPECT_EQ(Uploaded(123), "-");
    // The marker holds "aangenomen" and the acceptance moment, each ending in CR LF. The last run
    // below writes this moment as the upload time.
    EXPECT_EQ(ReadFileBytes(Marker(123)), "aangenomen\r\n2024-03-05 14:32:00\r\n");
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: " + told}));
    EXPECT_EQ(DayLogLines(),
              (std::vector<std::string>{kStamp + "Upload gelukt van " + Waiting("123.xml"), kStamp + told}));

    // Its file written again (as "Herschrijf" does), and the upload moment still refused:
    // nothing is sent and nothing asked; a Yes would send it twice.
    WriteFileBytes(Waiting("123.xml"), body, true);
    // The trigger makes every update of bestelling fail with its message, so the next run still
    // cannot record the upload. The standing Yes would answer any question, yet none is asked and
    // nothing is posted.
    Exec(
        "create trigger no_upload_moment before update on bestelling for each row "
        "signal sqlstate '45000' set message_text='schijf vol'");
    person.standingAnswer = Answer::Yes;
    person.events.clear();
    UploadOrders();
    EXPECT_EQ(peer.sim.RequestCount(Endpoint::Order), 1);
    EXPECT_EQ(Uploaded(123), "-");
    EXPECT_EQ(ReadFileBytes(Waiting("123.xml")), body);
    ASSERT_FALSE(person.events.empty());
    EXPECT_EQ(person.events[0],
              "inform: Bestelling 123 is door de webshop aangenomen, maar dat kon niet worden vastgelegd (schijf "
              "vol). De volgende upload legt het vast, zonder de bestelling opnieuw te versturen.");

    Exec("drop trigger no_upload_moment");
    person.events.clear();
    std::filesystem::remove(DayLogPath());
    // With the trigger gone, the marker alone completes the upload: no post, no question, the file
    // is moved and the marker is removed.
    UploadOrders();

    EXPECT_EQ(peer.sim.RequestCount(Endpoint::Order), 1);
    EXPECT_EQ(Uploaded(123), "2024-03-05 14:32:00") << "the moment the web shop took it, from its marker";
    EXPECT_FALSE(FileExists(Waiting("123.xml")));
    EXPECT_FALSE(FileExists(Marker(123)));
    EXPECT_EQ(ReadFileBytes(Today("123202403051432.xml")), body);
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Klaar"}));
    EXPECT_EQ(DayLogLines(), (std::vector<std::string>{
                                 kStamp + "Bestelling 123 was al door de webshop aangenomen; dat is nu vastgelegd.",
                                 kStamp + "Bestelnr 123 succesvol ge-upload"}));
}

TEST_F(OrderUploadTest, AnAcceptanceThatNotEvenTheMarkerCanHoldPutsTheFileAside) {
    WaitingOrder(123, kLines);
    StatementFaults statements{.failAt = 1};
    dm.DBsales.InjectFaults(&statements);
    // The marker is the first write, its "aangenomen" the second.
    FileWriteFaults writes{.failAt = 2};
    // Both the database record and the marker's second write fail, so the file is renamed with
    // .aangenomen and the person is told not to send it again.
    InjectFileWriteFaults(&writes);

    EXPECT_EQ(UploadOrderFile("123"), UploadResult::NotRecorded);
    dm.DBsales.InjectFaults(nullptr);
    InjectFileWriteFaults(nullptr);

    EXPECT_EQ(
        person.events,
        (std::vector<std::string>{"inform: Bestelling 123 is door de webshop aangenomen, maar dat kon niet worden "
                                  "vastgelegd (Injected fault in statement 1). Het bestand heet nu " +
                                  Waiting("123.xml") + ".aangenomen. Verstuur bestelling 123 niet nog eens!"}));
    EXPECT_FALSE(FileExists(Waiting("123.xml")));
    EXPECT_EQ(ReadFileBytes(Waiting("123.xml.aangenomen")), DeliveryOrderFileText(325, kLines));
    // A later run does not pick up the renamed file, so the shop still has one request.
    UploadOrders();
    EXPECT_EQ(peer.sim.RequestCount(Endpoint::Order), 1);
}

TEST_F(OrderUploadTest, AFailureAfterTheAcceptanceIsToldNamingTheOrder) {
    WaitingOrder(123, kLines);
    // The marker is the first write, the day-log line after the acceptance the second.
    FileWriteFaults faults{.failAt = 2};
    // The second write, the upload line in the day log, fails for lack of space, yet the order is
    // already recorded as uploaded.
    InjectFileWriteFaults(&faults);

    UploadOrders();
    InjectFileWriteFaults(nullptr);

    const std::string told =
        "Fout bij afhandelen van ge-uploade bestelling 123: Cannot write " + DayLogPath() + ": No space left on device";
    EXPECT_NE(Uploaded(123), "-");
    ASSERT_FALSE(person.events.empty());
    EXPECT_EQ(person.events[0], "inform: " + told);
    // The line that failed was the upload line, so the report is the first line in the day log.
    EXPECT_EQ(DayLogLines()[0], kStamp + told);
    EXPECT_EQ(peer.sim.Orders().size(), 1u);
}
