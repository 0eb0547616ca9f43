// The load check: what the van should hold after picks and returns, the count kept as it is
// scanned and resumed, blind counting, yesterday's count, refused codes, and the figures
// that the day close's report names.
#include "context/DayLog.h"
#include "context/Settings.h"
#include "counting/DayClose.h"
#include "counting/LoadCheck.h"
#include "support/VisitFixture.h"

#include <gtest/gtest.h>

#include <optional>

using Rows = std::vector<std::string>;

namespace {
// Gs1("8712345678906") gives "010871234567890617", the code that appears in the ambiguous-code
// message below.
std::string Gs1(const std::string& ean) { return "010" + ean + "17"; }
}  // namespace

// Each test starts from a fixed stock and an opened check object. Open rebuilds the object, so the
// tests can show what survives only through the database.
class LoadCheckTest : public VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        // Gives 4711 an EAN, so a GS1-wrapped scan of that EAN resolves to it.
        Exec("update assortiment set ean='8710000004711' where APN=4711");
        // The EANs of 77 and 78 differ only by a leading zero. A GS1 scan of the shorter one
        // therefore matches both articles, which makes the code ambiguous.
        Exec(
            "insert into assortiment (APN,omschrijving,cat,subcat,ean) values"
            "(77,'Thee groen','Dranken','Thee','08712345678906'),(78,'Thee zwart','Dranken','Thee','8712345678906')");
        // 99 has no stock, so it is not an expected line: the check starts at 3 lines and 10 + 5 +
        // 2 = 17 pieces.
        Exec("insert into voorraad values(4711,10),(42,5),(5000,2),(99,0)");  // 17 pieces in three articles
        Open();
    }
    // The screen opened anew, as after closing it or a restart.
    void Open() {
        // Replaces any earlier check object with a fresh one, as reopening the screen would.
        check.emplace();
        check->FormShow();
    }
    // Reads the stored count straight from the table, ordered by APN, as "APN|aantal" rows.
    Rows Count() { return QueryRows("select APN,aantal from laadtelling order by APN"); }
    // Sets the typed code and the quantity the way the screen's fields would, then books them. The
    // quantity defaults to one piece.
    void Scan(const std::string& code, int quantity = 1) {
        check->scanText = code;
        check->quantity = quantity;
        check->Scan();
    }
    // Keeps the APN, the difference and the status columns of each differences row, for example
    // "42 -1 Tekort".
    Rows Differences() {
        Rows rows;
        for (const auto& row : check->differences.rows) rows.push_back(row[0] + " " + row[4] + " " + row[5]);
        return rows;
    }

    std::optional<TLoadCheck> check;
};

// What the van should hold is what picking counts as available: the download, less every
// pick, plus every 100 % return still in the store.
TEST_F(LoadCheckTest, ExpectedStockFollowsPicksAndReturns) {
    // Before any order, the expected load is the stock from the fixture.
    EXPECT_EQ(check->countText, "Regels 0 van 3, stuks 0 van 17");
    AddOrder(1, 325, "aanvul");
    AddOrder(2, 12, "restock", "2024-03-05 09:00:00", 1);
    // Order 3 is a 50 % return, which does not come back into the van.
    AddOrder(3, 12, "destroy");  // 50 %: not back into the van
    AddLine(1, 1, 4711, 3);
    AddLine(1, 2, 5000, 2);  // picked out completely
    AddLine(2, 1, 42, 2);
    AddLine(2, 2, 99, 1);  // taken back: now in the van
    AddLine(3, 1, 42, 4);
    // 4711 becomes 10 - 3 = 7 and 5000 becomes 2 - 2 = 0, so it drops out. 42 becomes 5 + 2 = 7,
    // with order 3's 4 not added, and 99 becomes 0 + 1 = 1. That gives 3 lines and 15 pieces.
    Open();
    EXPECT_EQ(check->countText, "Regels 0 van 3, stuks 0 van 15");
    Scan("4711", 7);
    Scan("42", 6);
    Scan("99");
    check->FinishCounting();
    // Counted 7 + 6 + 1 = 14 pieces; only 42 differs, at 6 - 7 = -1.
    EXPECT_EQ(check->countText, "Regels 3 van 3, stuks 14 van 15");
    EXPECT_EQ(Differences(), Rows{"42 -1 Tekort"});
    EXPECT_EQ(check->differences.totals, Rows{"Tekort: 1 stuk   Teveel: 0 stuks"});
}

TEST_F(LoadCheckTest, ScansACorrectionAndARestartKeepTheCount) {
    Rows told;
    // The callback reports each scan as counted or not, the same decision behind the screen's tone
    // and flash.
    check->scanCounted = [&](bool counted) { told.push_back(counted ? "counted" : "not counted"); };
    Scan("4711");
    // Leading zeros still resolve to APN 4711, and this scan books 12 pieces.
    Scan("004711", 12);  // a case of twelve
    Scan(Gs1("8710000004711"));
    Scan("42", 3);
    EXPECT_EQ(told, Rows(4, "counted"));
    // The three scans of 4711 add up to 1 + 12 + 1 = 14 on one stored row.
    EXPECT_EQ(Count(), (Rows{"42|3", "4711|14"}));
    EXPECT_EQ(check->countText, "Regels 2 van 3, stuks 17 van 17");
    // The last-scan text reports the article's running count, not the quantity of that scan alone.
    EXPECT_EQ(check->lastScan, "Geteld: APN 42 Caf\xe9 cr\xe8me, nu 3 stuks");

    // The counted list is ordered by description, so index 1 is 4711.
    check->SelectCountedLine(1);  // 4711, after 42 by description
    check->quantity = 10;
    // The correction replaces the stored 14 with 10; it does not add to it.
    check->CorrectCountedLine();
    EXPECT_EQ(Count(), (Rows{"42|3", "4711|10"}));

    Open();
    EXPECT_EQ(Count(), (Rows{"42|3", "4711|10"}));
    ASSERT_EQ(check->counted.size(), 2u);
    EXPECT_EQ(check->counted[1].counted, 10);
    // The reopened check rebuilds its counted lines and totals from the table: 3 + 10 = 13 pieces.
    EXPECT_EQ(check->countText, "Regels 2 van 3, stuks 13 van 17");
    EXPECT_TRUE(person.events.empty());
    EXPECT_TRUE(QueryRows("select * from dagtelling").empty()) << "the day close's count is another";
    // Five scans, a correction and a reopen leave a single "begonnen" line in the day log.
    EXPECT_EQ(DayLogLines(), Rows{"20240305 10:00 Laadcontrole begonnen"});
}

TEST_F(LoadCheckTest, BlindCountingHidesWhatIsExpectedUntilDone) {
    // Before anything is scanned, every expected line already appears as a difference.
    check->PageControlChange(LoadCheckTab::Differences);
    EXPECT_FALSE(check->differences.rows.empty());
    // Turning blind mode on moves back to the Counted tab and empties the differences and their
    // totals.
    check->SetBlind(true);
    EXPECT_EQ(check->tab, LoadCheckTab::Counted);
    EXPECT_TRUE(check->differences.rows.empty());
    EXPECT_TRUE(check->differences.totals.empty());
    Scan("4711", 4);
    EXPECT_EQ(check->countText, "Regels 1, stuks 4");
    // While blind, asking for the Differences tab leaves the check on Counted.
    check->PageControlChange(LoadCheckTab::Differences);
    EXPECT_EQ(check->tab, LoadCheckTab::Counted);
    EXPECT_TRUE(check->differences.rows.empty());
    Scan("42", 5);
    EXPECT_TRUE(check->differences.rows.empty());

    // Finishing turns blind mode off and shows the differences. 4711 is at 4 - 10 = -6, 42 matches
    // its 5, and 5000 was never scanned (-2). The total shortage is 8.
    check->FinishCounting();
    EXPECT_FALSE(check->blind);
    EXPECT_EQ(check->tab, LoadCheckTab::Differences);
    EXPECT_EQ(check->countText, "Regels 2 van 3, stuks 9 van 17");
    EXPECT_EQ(Differences(), (Rows{"4711 -6 Tekort", "5000 -2 Niet gescand"}));
    EXPECT_EQ(check->differences.totals, Rows{"Tekort: 8 stuks   Teveel: 0 stuks"});
    // Once blind mode is off, a scan updates the differences at once: 5000 now matches and
    // disappears.
    Scan("5000", 2);
    EXPECT_EQ(Differences(), Rows{"4711 -6 Tekort"});
}

TEST_F(LoadCheckTest, YesterdaysCountIsOfferedToBeCleared) {
    Scan("4711", 4);
    // The clock moves to the next morning, so the stored count belongs to an earlier day.
    SetFixedClock(LocalTime{2024, 3, 6, 7, 0, 0});
    // Answering No keeps yesterday's count as it is.
    person.Answers({Answer::No});
    Open();
    EXPECT_EQ(person.events, Rows{"ask: De telling van 05-03-2024 wissen en opnieuw beginnen?"});
    EXPECT_EQ(Count(), Rows{"4711|4"});
    person.events.clear();
    // Answering Yes empties the count. The day log of the new day records what was cleared: 1
    // article, 4 pieces.
    person.Answers({Answer::Yes});
    Open();
    EXPECT_EQ(person.events, Rows{"ask: De telling van 05-03-2024 wissen en opnieuw beginnen?"});
    EXPECT_TRUE(Count().empty());
    EXPECT_EQ(check->countText, "Regels 0 van 3, stuks 0 van 17");
    EXPECT_EQ(DayLogLines(), Rows{"20240306 07:00 Laadcontrole gewist (1 artikel, 4 stuks)"});
}

TEST_F(LoadCheckTest, UnknownAndAmbiguousCodesCountNothingAndAreListed) {
    const Rows messages = {
        "inform: De gescande code '555555' hoort bij geen artikel; er is niets geteld.",
        "inform: De gescande code '010871234567890617' hoort bij meerdere artikelen (APN 77, 78); er is niets "
        "geteld. Scan het artikelnummer.",
        "inform: De gescande code '555555' hoort bij geen artikel; er is niets geteld.",
    };
    Scan("555555");
    // This code matches both 77 and 78, so nothing is counted and the person is asked to scan the
    // article number.
    Scan(Gs1("8712345678906"));
    Scan("555555");
    EXPECT_EQ(person.events, messages);
    EXPECT_TRUE(Count().empty());
    // Repeated scans of one code are listed once, with their number of scans, here 2. The totals
    // count distinct codes.
    EXPECT_EQ(check->unknown.rows, (std::vector<Rows>{{"555555", "geen artikel", "2"},
                                                      {"010871234567890617", "meerdere artikelen (APN 77, 78)", "1"}}));
    EXPECT_EQ(check->unknown.totals, Rows{"2 codes niet geteld"});
    EXPECT_EQ(check->countText, "Regels 0 van 3, stuks 0 van 17");
}

// The check as it goes on paper, and the day close's line about it.
TEST_F(LoadCheckTest, SavedCheckIsNamedByTheDayClose) {
    EXPECT_EQ(LoadCheckOfDayText(LocalNow()), "Laadcontrole: vandaag niet opgeslagen.");
    // Against the expected 10 and 5: 4711 is +1 and 42 is -3. With 5000's -2 that makes a shortage
    // of 5, over 11 + 2 = 13 pieces in 2 articles.
    Scan("4711", 11);
    Scan("42", 2);
    check->signerName = "P. de Vries";
    std::string savedAt;
    Document saved;
    SetFixedClock(LocalTime{2024, 3, 5, 7, 45, 0});
    // SaveCheck hands the path and the document to the writer it is given. Here the writer only
    // keeps them for inspection.
    check->SaveCheck([&](const std::string& path, const Document& document) {
        savedAt = path;
        saved = document;
    });
    EXPECT_EQ(savedAt, TodayFolder() + "/Laadcontrole20240305.pdf");
    EXPECT_EQ(person.events, Rows{"inform: De laadcontrole is opgeslagen als " + savedAt});
    EXPECT_EQ(saved.title, "Laadcontrole 05-03-2024");
    ASSERT_TRUE(saved.signature);
    EXPECT_EQ(saved.signature->nameLine, "Naam: P. de Vries");
    ASSERT_FALSE(saved.sections.empty());
    EXPECT_EQ(saved.sections[0].totals, Rows{"Tekort: 5 stuks   Teveel: 1 stuk"});
    EXPECT_EQ(LoadCheckOfDayText(LocalNow()),
              "Laadcontrole opgeslagen op 05-03-2024 07:45: 2 artikelen, 13 stuks, tekort 5 stuks, teveel 1 stuk");

    // Saved again later that day: the figures are those of the last save.
    SetFixedClock(LocalTime{2024, 3, 5, 8, 0, 0});
    // Scanning 5000's 2 adds a third article, making 15 pieces and reducing the shortage to 3.
    Scan("5000", 2);
    // Even with a writer that writes nothing, the save records its figures, and the day close's
    // line follows them.
    check->SaveCheck([](const std::string&, const Document&) {});
    EXPECT_EQ(LoadCheckOfDayText(LocalNow()),
              "Laadcontrole opgeslagen op 05-03-2024 08:00: 3 artikelen, 15 stuks, tekort 3 stuks, teveel 1 stuk");
    TDayClose dayClose;
    dayClose.FormShow();
    // The day close's report header carries the same line as LoadCheckOfDayText.
    const Rows lines = DayCloseDocument().headerLines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), LoadCheckOfDayText(LocalNow())), lines.end());
    // On the next day, the earlier save no longer counts as saved today.
    SetFixedClock(LocalTime{2024, 3, 6, 8, 0, 0});
    EXPECT_EQ(LoadCheckOfDayText(LocalNow()), "Laadcontrole: vandaag niet opgeslagen.");
}

// Printing saves the check first, with its figures for the day close, whatever the printer does.
TEST_F(LoadCheckTest, PrintingSavesTheCheckAndTellsWhatStoppedThePrinter) {
    Scan("4711", 11);
    SetFixedClock(LocalTime{2024, 3, 5, 7, 45, 0});
    std::string savedAt, printed;
    const auto save = [&](const std::string& path, const Document&) { savedAt = path; };
    // The printer callback returns an empty string on success, or a message saying what stopped
    // it.
    check->PrintCheck(save, [&](const Document& document) {
        printed = document.title;
        return std::string();
    });
    EXPECT_EQ(printed, "Laadcontrole 05-03-2024");
    // A failing printer still leaves the check saved. Its message is put in front of the saved
    // path.
    check->PrintCheck(save, [](const Document&) { return std::string("De printservice (CUPS) is niet bereikbaar."); });
    EXPECT_EQ(
        person.events,
        (Rows{"inform: De laadcontrole is afgedrukt en opgeslagen als " + savedAt,
              "inform: De printservice (CUPS) is niet bereikbaar. De laadcontrole is wel opgeslagen als " + savedAt}));
    // rfind with position 0 only tests that the text starts with the save time of 07:45.
    EXPECT_EQ(LoadCheckOfDayText(LocalNow()).rfind("Laadcontrole opgeslagen op 05-03-2024 07:45", 0), 0u);
}

// The codes that counted nothing belong to their count: kept across a restart, gone with
// "Nieuwe telling" and with an earlier day's count, never on the check of another count.
TEST_F(LoadCheckTest, UnknownCodesAreKeptWithTheirCount) {
    const std::vector<Rows> first = {{"555555", "geen artikel", "2"}};
    Scan("555555");
    Scan("4711");
    // The scan of 4711 in between does not split the two scans of 555555: they stay one row with
    // count 2.
    Scan("555555");
    Open();  // as after a restart
    EXPECT_EQ(check->unknown.rows, first);
    EXPECT_EQ(check->unknown.totals, Rows{"1 code niet geteld"});

    person.events.clear();
    // The Yes answers the question that NewCount asks before it starts over.
    person.Answers({Answer::Yes});
    check->NewCount();
    EXPECT_TRUE(check->unknown.rows.empty());
    Open();
    EXPECT_TRUE(check->unknown.rows.empty());

    // A count of nothing but an unknown code is a count begun that day all the same.
    Scan("666666");
    SetFixedClock(LocalTime{2024, 3, 6, 7, 0, 0});
    person.events.clear();
    person.Answers({Answer::Yes});
    Open();
    EXPECT_EQ(person.events, Rows{"ask: De telling van 05-03-2024 wissen en opnieuw beginnen?"});
    EXPECT_TRUE(check->unknown.rows.empty());

    Scan("777777");
    Document printed;
    check->PrintCheck([](const std::string&, const Document&) {},
                      [&](const Document& document) {
                          printed = document;
                          return std::string();
                      });
    // The second section of the document lists the unknown codes, and only those of the current
    // count.
    ASSERT_EQ(printed.sections.size(), 2u);
    EXPECT_EQ(printed.sections[1].rows, (std::vector<Rows>{{"777777", "geen artikel", "1"}}));
}

// While counting blind the check cannot be saved or printed: on paper it would show what
// is expected.
TEST_F(LoadCheckTest, BlindCountingIsFinishedBeforeTheCheckIsSavedOrPrinted) {
    const std::string finishFirst =
        "inform: Druk eerst op Klaar met tellen: zolang blind geteld wordt, kan de laadcontrole niet worden "
        "opgeslagen of afgedrukt.";
    // Blind mode is on before anything is counted, so neither the save nor the print may write
    // anything.
    check->SetBlind(true);
    Scan("4711", 4);
    int written = 0;
    check->SaveCheck([&](const std::string&, const Document&) { ++written; });
    check->PrintCheck([](const std::string&, const Document&) {},
                      [&](const Document&) {
                          ++written;
                          return std::string();
                      });
    // Neither the save writer nor the printer was called; each attempt gave the same message.
    EXPECT_EQ(written, 0);
    EXPECT_EQ(person.events, (Rows{finishFirst, finishFirst}));
    EXPECT_TRUE(QueryRows("select * from laadcontrole").empty());

    // After finishing, the same calls go through: one write and one print. One row is stored with
    // 1 line and 4 pieces.
    check->FinishCounting();
    person.events.clear();
    check->SaveCheck([&](const std::string&, const Document&) { ++written; });
    check->PrintCheck([](const std::string&, const Document&) {},
                      [&](const Document&) {
                          ++written;
                          return std::string();
                      });
    EXPECT_EQ(written, 2);
    EXPECT_EQ(QueryRows("select regels,stuks from laadcontrole"), Rows{"1|4"});
}
