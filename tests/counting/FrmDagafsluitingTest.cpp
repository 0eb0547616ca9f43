// The counting screen as a person uses it: scans typed into the focused field, a count
// that survives closing the screen and a restart, a correction on the touch list, the
// differences, and the PDF report read back as text.
#include "context/DatabaseConnect.h"
#include "context/DayLog.h"
#include "context/Settings.h"
#include "counting/FrmDagafsluiting.h"
#include "support/CountFormTest.h"
#include "support/PdfText.h"
#include "support/qt/RecordingSoundPlayer.h"
#include "ui/SpinEdit.h"
#include "ui/TouchStyle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>

using Rows = std::vector<std::string>;

class FrmDagafsluitingTest : public CountFormTest<TFormDagafsluiting> {
protected:
    // Names the scan field and the quantity field that the base test types into.
    FrmDagafsluitingTest() : CountFormTest("EditScanTelling", "SpinEditTelaantal") {}
    void SetUp() override {
        CountFormTest::SetUp();
        // Customer 325 gets one open order of each kind: a pick of 2, a 50 % return of 1 and a 100
        // % return of 2. With the fixture's stock these give the figures below.
        AddOrder(1, 325, "aanvul");
        AddOrder(2, 325, "destroy");
        AddOrder(3, 325, "restock");
        AddLine(1, 1, 4711, 2);
        AddLine(2, 1, 42, 1);
        AddLine(3, 1, 99, 2);
        // What the van should hold: 4711: 8, 42: 5, 99: 5.
    }
};

TEST_F(FrmDagafsluitingTest, LayoutAndOpening) {
    ShowForm();
    EXPECT_EQ(L(form->windowTitle()), "ZIVOSales // Dagafsluiting - 05-03-2024");
    // Each rectangle reads as x, y, width and height, as the panel spanning the form's full width
    // of 934 shows.
    EXPECT_EQ(form->size(), QSize(934, 662));
    // Each label stands over or beside its own field.
    const std::vector<PlacedControl> top = {{"LabelScanTelling", "Scan artikel", {24, 6, 200, 30}},
                                            {"EditScanTelling", "", {24, 38, 330, 38}},
                                            {"LabelTelaantal", "Aantal", {24, 90, 200, 30}},
                                            {"SpinEditTelaantal", "", {233, 87, 121, 40}},
                                            {"ButtonTellingWijzig", "Wijzig", {372, 23, 100, 80}},
                                            {"ButtonNieuweTelling", "Nieuwe telling", {486, 13, 120, 100}},
                                            {"ButtonOpslaan", "Opslaan", {620, 13, 160, 48}},
                                            {"ButtonAfdrukken", "Afdrukken", {620, 65, 160, 48}},
                                            {"ButtonDagafsluitingSluiten", "Terug", {800, 13, 120, 100}}};
    ExpectPlaced(*form, top);
    // No two controls of the top row may overlap.
    ExpectApart(top);
    ExpectPlaced(*form, {{"PanelTelScan", "", {0, 0, 934, 137}},
                         {"LabelTelstand", "Er is nog niets geteld.", {24, 140, 886, 30}},
                         {"LabelLaatsteScan", "", {24, 172, 886, 30}},
                         {"PageControlDagafsluiting", "", {0, 205, 934, 457}},
                         {"DBGridGeteld", "", {0, 0, 926, 412}},
                         {"GridVerschillen", "", {0, 0, 926, 372}},
                         {"LabelVerschilTotalen", "", {10, 377, 906, 30}},
                         {"GridRetouren", "", {0, 0, 926, 372}},
                         {"LabelRetourTotalen", "", {10, 377, 906, 30}}});
    auto* tabs = Find<QTabWidget>("PageControlDagafsluiting");
    EXPECT_EQ(L(tabs->tabText(0)) + "/" + L(tabs->tabText(1)) + "/" + L(tabs->tabText(2)),
              "Geteld/Verschillen/Retouren");
    // The tab order is read starting from the quantity field, and only its first seven stops are
    // checked.
    const Rows tabOrder = TabOrder(*form, "SpinEditTelaantal");
    EXPECT_EQ(Rows(tabOrder.begin(), tabOrder.begin() + 7),
              (Rows{"SpinEditTelaantal", "EditScanTelling", "ButtonTellingWijzig", "ButtonNieuweTelling",
                    "ButtonOpslaan", "ButtonAfdrukken", "ButtonDagafsluitingSluiten"}));
    // On opening, the scan field holds focus and the quantity starts at 1.
    EXPECT_TRUE(HoldsFocus(*form, Find("EditScanTelling")));
    EXPECT_EQ(Find<SpinEdit>("SpinEditTelaantal")->WholeValue(), 1);
    EXPECT_TRUE(Find<QTableView>("DBGridGeteld")->isVisible());
}

TEST_F(FrmDagafsluitingTest, EveryScanIsHeardAndSeen) {
    RecordingSoundPlayer sounds;
    ShowForm();
    for (const auto& [code, counted] : {std::pair{"4711", true}, std::pair{"555555", false}}) {
        SCOPED_TRACE(code);
        sounds.played.clear();
        Scan(code);
        // A counted scan plays "booked" and a refused one "not booked".
        EXPECT_EQ(sounds.played, Rows{counted ? "booked" : "not booked"});
        const QColor background = Find<QLineEdit>("EditScanTelling")->palette().color(QPalette::Base);
        // A green-dominant background marks a counted scan. A refused scan must not leave the
        // field greener than red.
        EXPECT_EQ(background.green() > background.red(), counted) << background.name().toStdString();
        EXPECT_TRUE(HoldsFocus(*form, Find("EditScanTelling"))) << "also after the box about a refused scan";
    }
}

TEST_F(FrmDagafsluitingTest, OpenedTheNextDayItAsksAboutYesterdaysCountAndTheScanFieldHasTheFocus) {
    ShowForm();
    Scan("4711");
    Click("ButtonDagafsluitingSluiten");
    // Closing and destroying the form leaves only the stored count to carry over.
    form.reset();

    SetFixedClock(LocalTime{2024, 3, 6, 7, 45, 0});
    person.events.clear();
    person.Answers({Answer::Yes});
    ShowForm();
    // Yes wipes yesterday's count, so the grid is empty and the title carries the new day.
    EXPECT_EQ(person.events, Rows{"ask: De telling van 05-03-2024 wissen en opnieuw beginnen?"});
    EXPECT_EQ(L(form->windowTitle()), "ZIVOSales // Dagafsluiting - 06-03-2024");
    EXPECT_TRUE(Grid("DBGridGeteld").empty());
    EXPECT_EQ(Label("LabelTelstand"), "Er is nog niets geteld.");
    EXPECT_TRUE(HoldsFocus(*form, Find("EditScanTelling")));
    Scan("42");
    EXPECT_EQ(Grid("DBGridGeteld"), Rows{"42|Caf\xe9 cr\xe8me|1"});
    // The wipe line records the one article and one piece lost, and the begun line follows with
    // the first scan.
    EXPECT_EQ(DayLogLines(), (Rows{"20240306 07:45 Telling dagafsluiting gewist (1 artikel, 1 stuk)",
                                   "20240306 07:45 Telling dagafsluiting begonnen"}));
}

TEST_F(FrmDagafsluitingTest, ACountResumedAfterARestartCorrectedComparedAndSaved) {
    ShowForm();
    Scan("4711");
    // The typed quantity applies to the next scan only: 42 gets 6, and later scans count 1 again
    // unless another quantity is typed.
    TypeQuantity("6");
    Scan("42");
    EXPECT_EQ(Grid("DBGridGeteld"), (Rows{"42|Caf\xe9 cr\xe8me|6", "4711|Pindakaas 350g|1"}));
    EXPECT_EQ(Label("LabelLaatsteScan"), "Geteld: APN 42 Caf\xe9 cr\xe8me, nu 6 stuks");
    Click("ButtonDagafsluitingSluiten");
    EXPECT_FALSE(form->isVisible());
    form.reset();

    // The program starts again: a new data module, a new screen.
    TDMsales restarted;
    // Pointing the global data module at a fresh instance and reconnecting from settings starts
    // the program over. The count must come back from storage.
    DMsales = &restarted;
    ASSERT_TRUE(ConnectFromSettings(restarted));
    ShowForm();
    EXPECT_EQ(Grid("DBGridGeteld"), (Rows{"42|Caf\xe9 cr\xe8me|6", "4711|Pindakaas 350g|1"}));
    EXPECT_EQ(Label("LabelTelstand"), "Telling sinds 05-03-2024 10:00: 2 artikelen, 7 stuks");

    // Row 0 is 42's line, since the grid lists 42 before 4711.
    Find<QTableView>("DBGridGeteld")->selectRow(0);  // a touch on the line of 42
    TypeQuantity("4");
    Click("ButtonTellingWijzig");
    // 4711 scanned by its EAN in a GS1 code adds 1 to 1, and the 2 typed for the next scan make 4.
    Scan(QString("010") + "8710000004711" + "17");
    TypeQuantity("2");
    Scan("4711");
    Scan("123456");  // in the van although it should not be
    EXPECT_EQ(Grid("DBGridGeteld"),
              (Rows{"42|Caf\xe9 cr\xe8me|4", "123456|Grootverpakking|1", "4711|Pindakaas 350g|4"}));

    Find<QTabWidget>("PageControlDagafsluiting")->setCurrentIndex(1);
    // 4711 is 8 expected less 4 counted, giving -4. 42 is 5-4=-1, and 123456 is 1 over since none
    // is expected. 99, never scanned, is 5 short, so short totals 4+1+5=10.
    const Rows differences = {"4711|Pindakaas 350g|8|4|-4|Tekort", "42|Caf\xe9 cr\xe8me|5|4|-1|Tekort",
                              "123456|Grootverpakking|0|1|+1|Teveel", "99|Leeg|5|0|-5|Niet gescand"};
    EXPECT_EQ(Grid("GridVerschillen"), differences);
    EXPECT_EQ(Label("LabelVerschilTotalen"), "Tekort: 10 stuks   Teveel: 1 stuk");
    Find<QTabWidget>("PageControlDagafsluiting")->setCurrentIndex(2);
    // 42's destroy shows as 1 at 50 % and 99's restock as 2 at 100 %. The refill order of 4711
    // returns nothing.
    EXPECT_EQ(Grid("GridRetouren"), (Rows{"42|Caf\xe9 cr\xe8me|1|0", "99|Leeg|0|2"}));
    EXPECT_EQ(Label("LabelRetourTotalen"), "Totaal retour 50 %: 1 stuk   retour 100 %: 2 stuks");

    // The shop of the visit in progress is on today's route, still open.
    Find<QTabWidget>("PageControlDagafsluiting")->setCurrentIndex(3);
    EXPECT_EQ(Label("LabelRouteTotalen"), "Bezocht 0 van 1");
    ASSERT_EQ(Grid("GridRoute").size(), 1u);

    person.events.clear();
    person.Answers({Answer::Yes, Answer::Yes});  // this save and the later one
    Click("ButtonOpslaan");
    // The report is saved in the folder of the count's day and named after that day.
    const std::string pdf = DayFolderFor("20240305") + "/Dagafsluiting20240305.pdf";
    EXPECT_EQ(person.events, (Rows{"ask: Nog 1 winkel zonder bezoek of reden. Toch opslaan?",
                                   "inform: De dagafsluiting is opgeslagen als " + pdf}));
    Rows text = PdfLayoutLines(pdf);
    for (const std::string& line : differences) {
        // Grid cells appear separated by spaces in the PDF text, so the pipes are replaced by
        // spaces.
        const std::string printed = std::regex_replace(line, std::regex("\\|"), " ");
        EXPECT_TRUE(HasLine(text, printed)) << printed;
    }
    for (const char* line : {"Dagafsluiting 05-03-2024", "Tekort: 10 stuks Teveel: 1 stuk", "42 Caf\xe9 cr\xe8me 1 0",
                             "99 Leeg 0 2", "325 Jansen Utrecht 1, 2, 3", "Bezocht 0 van 1", "325 Jansen Utrecht open"})
        EXPECT_TRUE(HasLine(text, line)) << line;

    // A later save replaces the report and leaves nothing else behind.
    TypeQuantity("5");
    // Scanning 5 of 99 meets its stock, so its never-scanned line goes and short falls to 4+1=5.
    Scan("99");
    Click("ButtonOpslaan");
    text = PdfLayoutLines(pdf);
    EXPECT_FALSE(HasLine(text, "Niet gescand"));
    EXPECT_TRUE(HasLine(text, "Tekort: 5 stuks Teveel: 1 stuk"));
    Rows files;
    for (const auto& entry : std::filesystem::directory_iterator(DayFolderFor("20240305")))
        files.push_back(entry.path().filename().string());
    // Sorted so that the check does not depend on directory order.
    std::sort(files.begin(), files.end());
    // The report and its content beside it, to print it again later.
    EXPECT_EQ(files, (Rows{"Dagafsluiting20240305.inhoud", "Dagafsluiting20240305.pdf", "LogVandaag.txt"}));
    // Each save writes its own line to the day log, so two saves give two lines with the same
    // path.
    EXPECT_EQ(DayLogLines(),
              (Rows{"20240305 10:00 Telling dagafsluiting begonnen", "20240305 10:00 Dagafsluiting opgeslagen: " + pdf,
                    "20240305 10:00 Dagafsluiting opgeslagen: " + pdf}));
    form.reset();
}
