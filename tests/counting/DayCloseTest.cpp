// The day close: what the van should hold, the count kept as it is scanned, its
// differences, the returns to hand in and the day's visits.
#include "counting/DayClose.h"
#include "exchange/ListSync.h"
#include "exchange/VanStockSync.h"
#include "support/HistoryRows.h"
#include "support/VisitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using Rows = std::vector<std::string>;

namespace {
// Renders expected stock as apn:expected pairs, each followed by a space, in the order the list
// comes. The order of the list is therefore part of each check.
std::string Stock(const std::vector<ArticleStock>& stock) {
    std::string text;
    for (const ArticleStock& s : stock) text += std::to_string(s.apn) + ":" + std::to_string(s.expected) + " ";
    return text;
}

// Builds a GS1 string: application identifier 01, then the 13-digit EAN padded to 14 digits with a
// leading 0, then the start of identifier 17.
std::string Gs1(const std::string& ean) { return "010" + ean + "17"; }
}  // namespace

class DayCloseTest : public VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        // 4711 and 42 share no EAN; 77 and 78 share one (written with and without a leading zero).
        Exec("update assortiment set ean='8710000004711' where APN=4711");
        Exec("update assortiment set ean='8710000000042' where APN=42");
        // Because 77 and 78 carry the same EAN, a scan of that EAN matches both. The bad-input
        // test expects such a scan to count neither.
        Exec(
            "insert into assortiment (APN,omschrijving,cat,subcat,ean) values"
            "(77,'Thee groen','Dranken','Thee','08712345678906'),(78,'Thee zwart','Dranken','Thee','8712345678906')");
        Exec("insert into voorraad values(4711,10),(42,5),(5000,2)");  // 5000: in the van, not in the assortment
        // emplace builds a fresh screen after the data above is in place. Tests call it again to
        // reopen the screen on the same stored count.
        screen.emplace();
        screen->FormShow();
    }
    // Reads the stored count as apn|quantity rows sorted by article number. It shows what survives
    // outside the screen.
    Rows Count() { return QueryRows("select APN,aantal from dagtelling order by APN"); }
    // Fills the scan field and quantity as a person would, then fires the scan. The quantity
    // defaults to one piece.
    void Scan(const std::string& code, int quantity = 1) {
        screen->scanText = code;
        screen->quantity = quantity;
        screen->Scan();
    }
    // A touch on the article's line of the counted list.
    void Touch(int apn) {
        // Finds the line by article rather than by position, because the counted list is not in
        // scan order. An ASSERT in a void helper only leaves the helper: a missing article fails
        // the test and skips the selection.
        const auto& lines = screen->counted;
        const auto line =
            std::find_if(lines.begin(), lines.end(), [apn](const CountedLine& l) { return l.apn == apn; });
        ASSERT_NE(line, lines.end()) << apn;
        screen->SelectCountedLine(static_cast<int>(line - lines.begin()));
    }
    // The counted list as it shows: "apn description count", the touched line marked.
    Rows Shown() {
        Rows lines;
        // Each line is apn, description and count joined by spaces. An article without a
        // description, such as 5000, leaves two spaces.
        for (size_t i = 0; i < screen->counted.size(); ++i) {
            const CountedLine& line = screen->counted[i];
            lines.push_back(std::string(static_cast<int>(i) == screen->currentLine ? "> " : "") +
                            std::to_string(line.apn) + " " + line.description + " " + std::to_string(line.counted));
        }
        return lines;
    }
    // Collects one column of a section's rows, used to check order and membership without the
    // other cells.
    std::vector<std::string> Column(const DocumentSection& table, size_t column) {
        std::vector<std::string> cells;
        for (const auto& row : table.rows) cells.push_back(row[column]);
        return cells;
    }

    // Optional, so that a test can destroy and rebuild the screen with emplace, as closing and
    // reopening would.
    std::optional<TDayClose> screen;  // reads through the data module of the test
};

// Picks and 100 % returns of every customer and status count while their orders are in
// the store; a stock download takes out the orders it covers and brings new figures.
TEST_F(DayCloseTest, ExpectedStockOverEveryOrderStillInTheStore) {
    // 99 starts at 3 in the van. Its expected figure then shows both the negative line of order 3
    // and the pick of the finished order 6.
    Exec("insert into voorraad values(99,3)");
    AddOrder(1, 325, "aanvul");                              // open
    AddOrder(2, 325, "restock");                             // open
    AddOrder(3, 12, "aanvul", "2024-03-05 09:00:00", 1);     // uploaded before the stamp below
    AddOrder(4, 12, "destroy", "2024-03-05 09:00:00", 1);    // 50 %: not back into stock
    AddOrder(5, 12, "backorder", "2024-03-05 09:00:00", 1);  // never picked
    AddOrder(6, 40, "aanvul", "2024-03-05 09:00:00", 1);     // finished, not uploaded
    AddOrder(7, 40, "restock", "2024-03-05 09:00:00", 1);    // uploaded after the stamp
    // Orders 3 to 5 are stamped as uploaded before the stamp in the stock file used below, and
    // order 7 after it. So only 3 to 5 are covered by that download.
    Exec("update bestelling set uploaddatum='2024-03-05 11:00' where bestelnummer in (3,4,5)");
    Exec("update bestelling set uploaddatum='2024-03-05 12:30' where bestelnummer=7");
    // Worked for 4711: stock 10, minus picks of 2+1 (order 1) and 3 (order 3), plus the 100 %
    // return of 1 (order 2). The destroy of 5 and the backorder are left out, giving 5.
    AddLine(1, 1, 4711, 2);
    AddLine(1, 2, 4711, 1);    // picked twice for one shop
    AddLine(1, 3, 123456, 4);  // picked, but not in the van stock
    AddLine(2, 1, 4711, 1);
    AddLine(2, 2, 777, 2);  // only taken back
    AddLine(3, 1, 4711, 3);
    AddLine(3, 2, 99, -2);  // a correction left a negative line
    AddLine(4, 1, 4711, 5);
    AddLine(5, 1, 42, 9);
    // For 99: stock 3, the -2 line of order 3 adds 2 back, and the pick of 1 in order 6 takes one
    // away, giving 4.
    AddLine(6, 1, 99, 1);
    AddLine(7, 1, 42, 1);
    // 42 is never picked; 5000 is in the van only.
    EXPECT_EQ(Stock(ExpectedVanStock()), "42:6 99:4 777:2 4711:5 5000:2 123456:-4 ");

    // The file starts with its stamp, followed by apn;quantity lines with CRLF endings. 5000 is
    // absent from the new figures.
    WriteFileBytes(VanStockFilePath(), "202403051200\r\n4711;6\r\n42;5\r\n99;5\r\n");
    ImportVanStock();
    // Orders uploaded before the stamp are deleted. The finished but not uploaded order 6 and the
    // later-uploaded order 7 stay.
    EXPECT_EQ(QueryRows("select bestelnummer from bestelling order by 1"), (Rows{"1", "2", "6", "7"}));
    // On the new figures, 4711 is 6-3+1=4, 99 is 5-1=4 and 42 is 5+1=6. 5000 goes with the old
    // stock, while lines of the kept orders still give 777 and 123456.
    EXPECT_EQ(Stock(ExpectedVanStock()), "42:6 99:4 777:2 4711:4 123456:-4 ");
}

TEST_F(DayCloseTest, DifferencesShortFirstThenOverThenNeverScanned) {
    // Builds a counted article with description "A" plus its number. The last flag tells whether
    // it was ever scanned.
    auto article = [](int apn, int expected, int counted, bool scanned) {
        return CountedArticle{apn, "A" + std::to_string(apn), expected, counted, scanned};
    };
    const DifferenceList result = ClassifyDifferences({
        article(1, 10, 7, true),   // 3 short
        article(2, 5, 5, true),    // right
        article(3, 2, 4, true),    // 2 over
        article(4, 6, 0, false),   // never scanned
        article(5, 0, 1, true),    // not expected at all
        article(6, -4, 0, false),  // the van should hold fewer than none: over
        article(7, 0, 0, false),   // nothing expected, nothing found
        article(8, 9, 1, true),    // 8 short
        article(9, 1, 0, false),
        article(10, 2, 0, false),
    });
    std::vector<std::string> lines;
    // Each line is apn:Pieces():kind, with kind as its integer. Pieces is negative for short and
    // positive for over.
    for (const Difference& d : result.lines)
        lines.push_back(std::to_string(d.article.apn) + ":" + std::to_string(d.Pieces()) + ":" +
                        std::to_string(static_cast<int>(d.kind)));
    // Short comes first, then over, then never scanned, and inside each group the largest gap
    // leads. Articles 2 and 7, which are right, leave no line. Article 6 is never scanned, yet its
    // expected -4 puts it under over.
    EXPECT_EQ(lines, (Rows{"8:-8:0", "1:-3:0", "6:4:1", "3:2:1", "5:1:1", "4:-6:2", "10:-2:2", "9:-1:2"}));
    // Never-scanned gaps count towards short: 8+3 from scanned articles plus 6+2+1 from unscanned
    // ones gives 20.
    EXPECT_EQ(result.piecesShort, 8 + 3 + 6 + 2 + 1);
    EXPECT_EQ(result.piecesOver, 4 + 2 + 1);
}

TEST_F(DayCloseTest, ScansAddToTheCountAsTheyAreMade) {
    Rows told;
    // The hook hears after each scan whether it was counted. All four scans here are.
    screen->scanCounted = [&](bool counted) { told.push_back(counted ? "counted" : "not counted"); };
    Scan("4711");
    Scan("004711");  // the first six characters are the article number
    // The EAN inside the GS1 code finds 4711 and counts 3, so the three scans of 4711 fold into
    // one row of 1+1+3=5.
    Scan(Gs1("8710000004711"), 3);
    Scan("005000");  // known from the van stock only
    EXPECT_EQ(Count(), (Rows{"4711|5", "5000|1"}));
    EXPECT_EQ(screen->lastScan, "Geteld: APN 5000, nu 1 stuk");
    // After a counted scan the field empties, the quantity returns to 1 and focus goes back to the
    // scan field, ready for the next scan.
    EXPECT_EQ(screen->scanText, "");
    EXPECT_EQ(screen->quantity, 1);
    EXPECT_EQ(screen->focus, FocusRequest::ScanField);
    // 6 pieces is 5 of 4711 plus 1 of 5000. The time is when the count began, read from the fixed
    // clock.
    EXPECT_EQ(screen->countText, "Telling sinds 05-03-2024 10:00: 2 artikelen, 6 stuks");
    // The line of the last scan is marked. 5000 has no description, so its line shows two spaces.
    EXPECT_EQ(Shown(), (Rows{"> 5000  1", "4711 Pindakaas 350g 5"}));
    EXPECT_TRUE(person.events.empty());
    EXPECT_EQ(told, Rows(4, "counted"));
    // Only the first scan of a fresh count writes the begun line to the day log.
    EXPECT_EQ(DayLogLines(), Rows{"20240305 10:00 Telling dagafsluiting begonnen"});
}

TEST_F(DayCloseTest, BadInputIsToldAndCountsNothing) {
    struct Case {
        std::string code;
        int quantity;
        std::string message;
    };
    // Every case is refused. They cover an unknown article number, an unknown EAN and an EAN
    // shared by 77 and 78. They also cover a quantity below 1, a code that is no whole number, an
    // empty code, and a code holding control character 29.
    const Case cases[] = {
        {"555555", 1, "De gescande code '555555' hoort bij geen artikel; er is niets geteld."},
        {Gs1("8799999999999"), 1,
         "De gescande code '" + Gs1("8799999999999") + "' hoort bij geen artikel; er is niets geteld."},
        {Gs1("8712345678906"), 1,
         "De gescande code '010871234567890617' hoort bij meerdere artikelen (APN 77, 78); er is niets geteld. Scan "
         "het artikelnummer."},
        {"4711", 0, "Het aantal moet minimaal 1 zijn."},
        {"4711", -2, "Het aantal moet minimaal 1 zijn."},
        {"12a456", 1, "De gescande code is geen artikelnummer: '12a456' is geen geheel getal."},
        {"", 1, "De gescande code is geen artikelnummer: '' is geen geheel getal."},
        {Gs1("8712345678906") + "\x1D" + "10L2405", 1,
         "De gescande code bevat een stuurteken (tekencode 29) en wordt niet gebruikt."},
    };
    // Not counted is told before the box.
    screen->scanCounted = [this](bool counted) { person.events.push_back(counted ? "counted" : "not counted"); };
    for (const Case& c : cases) {
        person.events.clear();
        Scan(c.code, c.quantity);
        // The hook reports not counted before the box, and the message reaches the person as an
        // information box.
        EXPECT_EQ(person.events, (Rows{"not counted", "inform: " + c.message})) << c.code;
        // A refused scan leaves the code and quantity as typed, so the person can correct them.
        EXPECT_EQ(screen->scanText, c.code);
        EXPECT_EQ(screen->quantity, c.quantity);
        EXPECT_EQ(screen->focus, FocusRequest::ScanField);
    }
    // No case stored anything or logged the start of a count.
    EXPECT_TRUE(Count().empty());
    EXPECT_TRUE(DayLogLines().empty());
}

TEST_F(DayCloseTest, ACountedLineIsCorrected) {
    Scan("4711", 4);
    Scan("42", 2);
    // Touching selects the line of 4711, so the correction below applies to it.
    Touch(4711);
    // A negative quantity is refused, and focus moves to the quantity field instead of the scan
    // field.
    screen->quantity = -1;
    screen->CorrectCountedLine();
    EXPECT_EQ(person.events, Rows{"inform: Een aantal kleiner dan 0 kan niet"});
    EXPECT_EQ(screen->focus, FocusRequest::QuantityField);

    // A correction sets the count to the quantity rather than adding to it, so 4 becomes 3, and
    // the corrected line stays marked.
    screen->quantity = 3;
    screen->CorrectCountedLine();
    EXPECT_EQ(Count(), (Rows{"42|2", "4711|3"}));
    EXPECT_EQ(Shown(), (Rows{"42 Caf\xe9 cr\xe8me 2", "> 4711 Pindakaas 350g 3"}));
    EXPECT_EQ(screen->lastScan, "Gewijzigd: APN 4711 Pindakaas 350g, nu 3 stuks");
    EXPECT_EQ(screen->quantity, 1);

    Touch(42);
    // Quantity 0 takes the article out of the count rather than keeping a zero row. Afterwards no
    // line is marked.
    screen->quantity = 0;
    screen->CorrectCountedLine();
    EXPECT_EQ(Count(), Rows{"4711|3"});
    EXPECT_EQ(screen->lastScan, "Uit de telling: APN 42 Caf\xe9 cr\xe8me");
    EXPECT_EQ(Shown(), Rows{"4711 Pindakaas 350g 3"});
    // One article remains, so the singular "artikel" is used.
    EXPECT_EQ(screen->countText, "Telling sinds 05-03-2024 10:00: 1 artikel, 3 stuks");
}

TEST_F(DayCloseTest, NewCountOnlyAfterYes) {
    Scan("4711", 4);
    person.events.clear();
    // The first NewCount gets No and keeps the count. The second gets Yes and wipes it.
    person.Answers({Answer::No, Answer::Yes});
    screen->NewCount();
    EXPECT_EQ(Count(), Rows{"4711|4"});
    screen->NewCount();
    EXPECT_EQ(person.events,
              (Rows{"ask: De telling wissen en opnieuw beginnen?", "ask: De telling wissen en opnieuw beginnen?"}));
    EXPECT_TRUE(Count().empty());
    EXPECT_EQ(screen->countText, "Er is nog niets geteld.");
    // The clock moves on, so the next scan begins a new count with its own start time.
    SetFixedClock(LocalTime{2024, 3, 5, 17, 30, 0});
    Scan("42");
    // The wipe is logged with what was lost (1 article, 4 pieces). A new begun line comes only
    // with the first scan after the wipe.
    EXPECT_EQ(DayLogLines(), (Rows{"20240305 10:00 Telling dagafsluiting begonnen",
                                   "20240305 10:00 Telling dagafsluiting gewist (1 artikel, 4 stuks)",
                                   "20240305 17:30 Telling dagafsluiting begonnen"}));
    EXPECT_EQ(screen->countText, "Telling sinds 05-03-2024 17:30: 1 artikel, 1 stuk");
}

// The van counted yesterday is not today's van: the count is only kept on a No.
TEST_F(DayCloseTest, ACountBegunOnAnEarlierDayIsWipedAfterYesAndGoesOnAfterNo) {
    const std::string question = "ask: De telling van 05-03-2024 wissen en opnieuw beginnen?";
    Scan("4711", 4);
    // Still the same day, late in the evening, so reopening keeps the count and asks nothing.
    SetFixedClock(LocalTime{2024, 3, 5, 23, 59, 0});
    person.events.clear();
    screen.emplace();
    screen->FormShow();
    EXPECT_TRUE(person.events.empty()) << "the same day asks nothing";

    SetFixedClock(LocalTime{2024, 3, 6, 4, 1, 0});  // the next working day
    // No keeps yesterday's count with its start time unchanged, and later scans add to it.
    person.Answers({Answer::No});
    screen.emplace();
    screen->FormShow();
    EXPECT_EQ(person.events, Rows{question});
    EXPECT_EQ(Count(), Rows{"4711|4"});
    EXPECT_EQ(screen->countText, "Telling sinds 05-03-2024 10:00: 1 artikel, 4 stuks");
    Scan("42");
    EXPECT_EQ(Count(), (Rows{"42|1", "4711|4"}));

    // Yes wipes both articles and logs 2 articles with 5 pieces (4+1). The next scan then begins a
    // count dated today.
    SetFixedClock(LocalTime{2024, 3, 6, 8, 15, 0});
    person.events.clear();
    person.Answers({Answer::Yes});
    screen.emplace();
    screen->FormShow();
    EXPECT_EQ(person.events, Rows{question});
    EXPECT_TRUE(Count().empty());
    EXPECT_TRUE(screen->counted.empty());
    EXPECT_EQ(screen->countText, "Er is nog niets geteld.");
    EXPECT_EQ(screen->focus, FocusRequest::ScanField);
    Scan("42");
    screen.emplace();
    screen->FormShow();
    EXPECT_EQ(person.events, Rows{question}) << "today's count is asked about no more";
    // The begun line of the earlier day is not among the lines read here.
    EXPECT_EQ(DayLogLines(), (Rows{"20240306 08:15 Telling dagafsluiting gewist (2 artikelen, 5 stuks)",
                                   "20240306 08:15 Telling dagafsluiting begonnen"}));
}

TEST_F(DayCloseTest, DifferencesFollowTheCountWhileTheirTabIsShown) {
    AddOrder(1, 325, "aanvul");
    // An open refill order picking 3 leaves 4711 expected at 10-3=7.
    AddLine(1, 1, 4711, 3);
    screen->PageControlChange(DayCloseTab::Differences);
    // Before any scan, every article with stock is listed as never scanned, largest gap first: 7,
    // 5, 2.
    EXPECT_EQ(Column(screen->differences, 0), (Rows{"4711", "42", "5000"}));
    // 9 of 4711 against 7 expected is 2 over. 5 of 42 matches its stock, so 42 drops out of the
    // table while it is shown.
    Scan("4711", 9);
    Scan("42", 5);
    EXPECT_EQ(screen->differences.rows, (std::vector<Rows>{{"4711", "Pindakaas 350g", "7", "9", "+2", "Teveel"},
                                                           {"5000", "", "2", "0", "-2", "Niet gescand"}}));
    // The 2 short come from 5000, never scanned, and the 2 over from 4711.
    EXPECT_EQ(screen->differences.totals, Rows{"Tekort: 2 stuks   Teveel: 2 stuks"});
}

TEST_F(DayCloseTest, ReturnsAndVisitsOfTheDay) {
    AddOrder(1, 325, "destroy");
    AddOrder(2, 325, "restock");
    AddOrder(3, 325, "aanvul");
    AddOrder(4, 12, "destroy", "2024-03-05 11:00:00", 1);
    AddOrder(5, 40, "restock", "2024-03-04 16:00:00", 1);  // yesterday: handed in then
    AddLine(1, 1, 4711, 2);
    AddLine(1, 2, 99, 0);
    AddLine(2, 1, 4711, 1);
    AddLine(2, 2, 42, 3);
    AddLine(4, 1, 4711, 1);
    AddLine(5, 1, 4711, 7);
    // For 4711, the 50 % column adds the destroy lines of orders 1 and 4 (2+1=3), and the 100 %
    // column takes the restock line of order 2. Order 5 from the day before is left out, and the
    // zero line of 99 gives no row.
    const ReturnsToHandIn returns = ReturnsOfDay(LocalNow());
    EXPECT_EQ(ReturnsSection(returns).rows,
              (std::vector<Rows>{{"42", "Caf\xe9 cr\xe8me", "0", "3"}, {"4711", "Pindakaas 350g", "3", "1"}}));
    EXPECT_EQ(ReturnsSection(returns).totals, Rows{"Totaal retour 50 %: 3 stuks   retour 100 %: 4 stuks"});

    // Each customer is listed with the numbers of its orders of the day. 40's only order was the
    // day before, so 40 is absent.
    const DocumentSection visits = VisitsSection(VisitsOfDay(LocalNow()));
    EXPECT_EQ(visits.rows,
              (std::vector<Rows>{{"325", "Jansen", "Utrecht", "1, 2, 3"}, {"12", "Bakker", "Zwolle", "4"}}));
    EXPECT_EQ(visits.totals, Rows{"2 klanten, 4 bestellingen"});
}

// Printing saves the report first, so that it is kept whatever the printer does.
TEST_F(DayCloseTest, PrintingSavesTheReportAndTellsWhatStoppedThePrinter) {
    std::string saved, printed;
    const auto save = [&](const std::string& path, const Document& document) { saved = path + " " + document.title; };
    // The printer callback returns empty text on success and a message when the printer stopped.
    screen->PrintReport(save, [&](const Document& document) {
        printed = document.title;
        return std::string();
    });
    const std::string path = DayCloseReportPath();
    EXPECT_EQ(saved, path + " Dagafsluiting 05-03-2024");
    EXPECT_EQ(printed, "Dagafsluiting 05-03-2024");
    // The second print passes on the printer's message but still tells the person that the report
    // was saved.
    screen->PrintReport(save, [](const Document&) { return std::string("Printer bus staat stil (Paused)."); });
    EXPECT_EQ(person.events,
              (Rows{"inform: De dagafsluiting is afgedrukt en opgeslagen als " + path,
                    "inform: Printer bus staat stil (Paused). De dagafsluiting is wel opgeslagen als " + path}));
}

// While the differences are shown each scan or correction moves only its article's line;
// after every step the table is the one a full working out gives.
TEST_F(DayCloseTest, DifferencesMovedLineByLineAreThoseOfAFullWorkingOut) {
    // With 4 of 123456 in the van but 6 picked, its expected stock is -2. 77, with stock 3, stays
    // an article that is never scanned.
    Exec("insert into voorraad values(99,1),(123456,4),(77,3)");
    AddOrder(1, 325, "aanvul");
    AddLine(1, 1, 4711, 3);
    AddLine(1, 2, 123456, 6);  // the van should hold -2
    AddOrder(2, 12, "restock");
    AddLine(2, 1, 42, 2);
    screen->PageControlChange(DayCloseTab::Differences);

    struct Step {
        std::string what;
        std::function<void()> run;
    };
    const auto correct = [this](int apn, int quantity) {
        Touch(apn);
        screen->quantity = quantity;
        screen->CorrectCountedLine();
    };
    // The steps take different paths of the line update, including a scan that counts nothing and
    // a wipe of the whole count.
    const Step steps[] = {
        {"a scan short of the stock", [&] { Scan("4711", 2); }},
        {"the same article up to its stock", [&] { Scan("4711", 5); }},
        {"over the stock", [&] { Scan("4711"); }},
        {"an article the van should hold fewer than none of", [&] { Scan("123456"); }},
        {"an article without stock", [&] { Scan("78", 2); }},
        {"an article by its EAN", [&] { Scan(Gs1("8710000000042")); }},
        {"an article in the van only", [&] { Scan("5000", 2); }},
        {"a code that counts nothing", [&] { Scan("31337"); }},
        {"a correction to the right figure", [&] { correct(42, 7); }},
        {"a correction down", [&] { correct(4711, 1); }},
        {"a correction out of the count", [&] { correct(5000, 0); }},
        {"a new count",
         [&] {
             // NewCount asks first, so a Yes is queued for it.
             person.Answers({Answer::Yes});
             screen->NewCount();
         }},
        {"a scan after the new count", [&] { Scan("99"); }},
        {"a second article equally far off", [&] { Scan("42", 3); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        // After each step the screen's table is compared with one worked out in full from the
        // stored count, so any drift in the line-by-line update shows.
        const DocumentSection full = DifferencesSection(VanDifferences(kDayCloseCount.table));
        EXPECT_EQ(screen->differences.title, full.title);
        EXPECT_EQ(screen->differences.rows, full.rows);
        EXPECT_EQ(screen->differences.totals, full.totals);
    }
    // The final count of 99:1 and 42:3, against 7 expected for 42, leaves 42 short by 4 and 123456
    // over by 2 though unscanned. The never-scanned 4711, 77 and 5000 follow with gaps of 7, 3 and
    // 2.
    EXPECT_EQ(Column(screen->differences, 0), (Rows{"42", "123456", "4711", "77", "5000"}));
}

// A day close begun in the evening and saved after midnight is the report of the day it
// began: its visits, returns and route; before 04:00 reopening it asks nothing.
TEST_F(DayCloseTest, ACountBegunInTheEveningIsThatDaysReportAfterMidnight) {
    AddHistoryVisit(direct, 40, "2024-03-05 03:50:00", 500, {{4711, 1}});  // the night before
    AddHistoryVisit(direct, 325, "2024-03-05 22:00:00", 501, {{4711, 3, 1}});
    AddHistoryVisit(direct, 12, "2024-03-06 00:05:00", 502, {{42, 2, 0, 1}});
    AddOrder(1, 40, "restock", "2024-03-06 00:07:00");
    AddLine(1, 1, 42, 2);
    AddOrder(2, 325, "restock", "2024-03-06 04:10:00");  // the next working day
    AddLine(2, 1, 4711, 5);
    Exec("insert into routedag (datum,klantnummer,toegevoegd,reden) values('2024-03-05',325,1,null)");

    // The count begins late in the evening, which fixes the working day of the report.
    SetFixedClock(LocalTime{2024, 3, 5, 23, 30, 0});
    screen.emplace();
    screen->FormShow();
    Scan("4711", 2);
    // Just after midnight, the title and the report still carry the day the count began.
    SetFixedClock(LocalTime{2024, 3, 6, 0, 10, 0});
    person.events.clear();
    screen.emplace();
    screen->FormShow();
    EXPECT_TRUE(person.events.empty()) << "the same working day asks nothing";
    EXPECT_EQ(screen->title, "ZIVOSales // Dagafsluiting - 05-03-2024");
    std::string path;
    Document report;
    person.Answers({Answer::Yes});  // shop 40 is still being visited
    screen->SaveReport([&](const std::string& at, const Document& document) {
        path = at;
        report = document;
    });
    // The PDF goes into the folder of the calendar day of saving, but it is named after the
    // working day of the count.
    EXPECT_EQ(path, folder.Path() + "/bestel/20240306/Dagafsluiting20240305.pdf");
    EXPECT_EQ(report.title, "Dagafsluiting 05-03-2024");
    // As the index checks show, returns come second, visits third and the route fourth.
    ASSERT_EQ(report.sections.size(), 5u);
    // Order 2, placed after 04:00, belongs to the next working day, so its 5 pieces of 4711 are
    // absent from the 100 % column.
    EXPECT_EQ(report.sections[1].rows,
              (std::vector<Rows>{{"42", "Caf\xe9 cr\xe8me", "0", "3"}, {"4711", "Pindakaas 350g", "1", "0"}}));
    EXPECT_EQ(Column(report.sections[2], 0), (Rows{"40", "325", "12"}));
    // The route section counts 2 visited out of its 3 stops.
    EXPECT_EQ(report.sections[3].totals, Rows{"Bezocht 2 van 3"});

    // From 04:00 the count belongs to an earlier working day, so reopening asks about wiping it.
    SetFixedClock(LocalTime{2024, 3, 6, 4, 0, 0});
    person.Answers({Answer::No});
    screen.emplace();
    screen->FormShow();
    EXPECT_EQ(person.events.back(), "ask: De telling van 05-03-2024 wissen en opnieuw beginnen?");
}
