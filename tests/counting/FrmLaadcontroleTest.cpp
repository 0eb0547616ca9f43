// The load check's screen as a person uses it: its layout, scans typed into the focused
// field with the tone and flash, a count resumed after a restart, blind counting, the
// signature and the PDF in the day folder read back as text.
#include "context/DatabaseConnect.h"
#include "context/DayLog.h"
#include "context/Settings.h"
#include "counting/FrmLaadcontrole.h"
#include "support/CountFormTest.h"
#include "support/PdfText.h"
#include "support/qt/RecordingSoundPlayer.h"
#include "ui/DocumentPdf.h"
#include "ui/SpinEdit.h"
#include "ui/TouchStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

using Rows = std::vector<std::string>;

class FrmLaadcontroleTest : public CountFormTest<TFormLaadcontrole> {
protected:
    // The base fixture gets the names of the scan field and the quantity field, so its Scan and
    // TypeQuantity helpers work on this screen's controls.
    FrmLaadcontroleTest() : CountFormTest("EditScanLaad", "SpinEditLaadaantal") {}
    // Order 1 picks 4711 and order 2 brings 99 back, so the expected load becomes three articles
    // and 8 + 5 + 5 = 18 pieces. The opening label reports these as "van 3" and "van 18".
    void SetUp() override {
        CountFormTest::SetUp();
        AddOrder(1, 325, "aanvul");
        AddOrder(2, 325, "restock");
        AddLine(1, 1, 4711, 2);
        AddLine(2, 1, 99, 2);
        // What the van should hold: 4711: 8, 42: 5, 99: 5.
    }
    // The LoadCheckTab value is used directly as the tab index. The enum's order must therefore
    // match the tab titles checked below: Geteld, Verschillen, Onbekend, Ondertekenen.
    void ShowTab(LoadCheckTab tab) {
        Find<QTabWidget>("PageControlLaadcontrole")->setCurrentIndex(static_cast<int>(tab));
    }
};

TEST_F(FrmLaadcontroleTest, LayoutAndOpening) {
    ShowForm();
    // The date in the title is the fixture's day, 05-03-2024, not the real date.
    EXPECT_EQ(L(form->windowTitle()), "ZIVOSales // Laadcontrole - 05-03-2024");
    EXPECT_EQ(form->size(), QSize(934, 662));
    // Each rectangle is x, y, width, height. The first group is the row of controls above the
    // tabs.
    const std::vector<PlacedControl> top = {{"LabelScanLaad", "Scan artikel", {24, 6, 200, 30}},
                                            {"EditScanLaad", "", {24, 38, 330, 38}},
                                            {"LabelLaadaantal", "Aantal", {24, 90, 200, 30}},
                                            {"SpinEditLaadaantal", "", {233, 87, 121, 40}},
                                            {"ButtonLaadWijzig", "Wijzig", {372, 23, 100, 80}},
                                            {"ButtonNieuweLaadtelling", "Nieuwe telling", {486, 13, 120, 100}},
                                            {"CheckBoxBlindTellen", "Blind tellen", {620, 13, 170, 48}},
                                            {"ButtonKlaarMetTellen", "Klaar met tellen", {620, 65, 170, 48}},
                                            {"ButtonLaadcontroleSluiten", "Terug", {800, 13, 120, 100}}};
    // Each group is checked for its placement and then with ExpectApart; the signature page's
    // controls form the second group.
    ExpectPlaced(*form, top);
    ExpectApart(top);
    const std::vector<PlacedControl> sign = {{"LabelLaadHandtekening", "Handtekening", {10, 6, 300, 30}},
                                             {"PaintBoxLaadHandtekening", "", {10, 40, 500, 280}},
                                             {"ButtonLaadWissen", "Wissen", {10, 330, 130, 60}},
                                             {"LabelLaadNaam", "Naam", {530, 6, 200, 30}},
                                             {"EditLaadNaam", "", {530, 40, 380, 40}},
                                             {"ButtonLaadOpslaan", "Opslaan", {530, 290, 180, 100}},
                                             {"ButtonLaadAfdrukken", "Afdrukken", {730, 290, 180, 100}}};
    ExpectPlaced(*form, sign);
    ExpectApart(sign);
    // The four grid rectangles start at 0, 0 because they are placed inside their tab pages, not
    // on the form. The count label starts at 0 van 3 and 0 van 18, as nothing is scanned yet.
    ExpectPlaced(*form, {{"LabelLaadstand", "Regels 0 van 3, stuks 0 van 18", {24, 140, 886, 30}},
                         {"LabelLaatsteLaadscan", "", {24, 172, 886, 30}},
                         {"PageControlLaadcontrole", "", {0, 205, 934, 457}},
                         {"DBGridLaadGeteld", "", {0, 0, 926, 412}},
                         {"GridLaadVerschillen", "", {0, 0, 926, 372}},
                         {"GridOnbekend", "", {0, 0, 926, 372}}});
    auto* tabs = Find<QTabWidget>("PageControlLaadcontrole");
    Rows titles;
    for (int i = 0; i < tabs->count(); ++i) titles.push_back(L(tabs->tabText(i)));
    EXPECT_EQ(titles, (Rows{"Geteld", "Verschillen", "Onbekend", "Ondertekenen"}));
    // Only the first seven stops are compared, starting from the quantity field. Whatever follows
    // the close button may come in any order.
    const Rows tabOrder = TabOrder(*form, "SpinEditLaadaantal");
    EXPECT_EQ(Rows(tabOrder.begin(), tabOrder.begin() + 7),
              (Rows{"SpinEditLaadaantal", "EditScanLaad", "ButtonLaadWijzig", "ButtonNieuweLaadtelling",
                    "CheckBoxBlindTellen", "ButtonKlaarMetTellen", "ButtonLaadcontroleSluiten"}));
    // On opening, the cursor waits in the scan field and the quantity is 1, so a first scan counts
    // one piece.
    EXPECT_TRUE(HoldsFocus(*form, Find("EditScanLaad")));
    EXPECT_EQ(Find<SpinEdit>("SpinEditLaadaantal")->WholeValue(), 1);
}

TEST_F(FrmLaadcontroleTest, EveryScanIsHeardAndSeenAndUnknownCodesAreListed) {
    // The recorder collects the name of each tone played while it is in scope.
    RecordingSoundPlayer sounds;
    ShowForm();
    // One code that is counted and one that matches no article. Each case is checked for its tone,
    // the field's colour and where the focus ends up.
    for (const auto& [code, counted] : {std::pair{"4711", true}, std::pair{"555555", false}}) {
        SCOPED_TRACE(code);
        // Clearing the recorder makes each pass see only the tone of its own scan.
        sounds.played.clear();
        Scan(code);
        EXPECT_EQ(sounds.played, Rows{counted ? "booked" : "not booked"});
        const QColor background = Find<QLineEdit>("EditScanLaad")->palette().color(QPalette::Base);
        // The flash is told apart by its base colour: green outweighs red only after a counted
        // scan.
        EXPECT_EQ(background.green() > background.red(), counted) << background.name().toStdString();
        EXPECT_TRUE(HoldsFocus(*form, Find("EditScanLaad"))) << "also after the box about a refused scan";
    }
    ShowTab(LoadCheckTab::Unknown);
    // An unknown code is listed with its reason and how often it was scanned, here once.
    EXPECT_EQ(Grid("GridOnbekend"), Rows{"555555|geen artikel|1"});
    EXPECT_EQ(Label("LabelOnbekendTotalen"), "1 code niet geteld");
}

TEST_F(FrmLaadcontroleTest, BlindCountingByTouchAndScannerThenDone) {
    ShowForm();
    // The click lands at the vertical middle of the 48-pixel-high box, near its left edge, so it
    // toggles the box as a touch would.
    QTest::mouseClick(Find<QCheckBox>("CheckBoxBlindTellen"), Qt::LeftButton, {}, QPoint(10, 24));
    ASSERT_TRUE(Find<QCheckBox>("CheckBoxBlindTellen")->isChecked());
    auto* tabs = Find<QTabWidget>("PageControlLaadcontrole");
    // While counting blind, the Differences tab cannot be chosen.
    EXPECT_FALSE(tabs->isTabEnabled(static_cast<int>(LoadCheckTab::Differences)));
    Find("EditScanLaad")->setFocus();
    TypeQuantity("8");
    Scan("4711");
    // In blind mode the label leaves out the expected figures: "Regels 1, stuks 8" instead of "1
    // van 3, 8 van 18".
    EXPECT_EQ(Label("LabelLaadstand"), "Regels 1, stuks 8");
    // No differences are filled in while blind, not even for 42 and 99, which have not been
    // scanned.
    EXPECT_TRUE(Grid("GridLaadVerschillen").empty());

    // Finishing turns blind mode off, moves to the Differences tab and puts the expected figures
    // back in the label.
    Click("ButtonKlaarMetTellen");
    EXPECT_FALSE(Find<QCheckBox>("CheckBoxBlindTellen")->isChecked());
    EXPECT_EQ(tabs->currentIndex(), static_cast<int>(LoadCheckTab::Differences));
    EXPECT_EQ(Label("LabelLaadstand"), "Regels 1 van 3, stuks 8 van 18");
    // 4711 was counted at exactly 8, so only the two articles not yet scanned are listed. Each
    // shows -5 against its expected 5.
    EXPECT_EQ(Grid("GridLaadVerschillen"),
              (Rows{"42|Caf\xe9 cr\xe8me|5|0|-5|Niet gescand", "99|Leeg|5|0|-5|Niet gescand"}));
    EXPECT_TRUE(HoldsFocus(*form, Find("EditScanLaad")));
    Scan("42");
    // The quantity is back at 1 after the earlier scan of 8. The count of 42 therefore becomes 1,
    // and its difference 1 - 5 = -4 now reads Tekort instead of Niet gescand.
    EXPECT_EQ(Grid("GridLaadVerschillen"), (Rows{"42|Caf\xe9 cr\xe8me|5|1|-4|Tekort", "99|Leeg|5|0|-5|Niet gescand"}));
}

TEST_F(FrmLaadcontroleTest, ACountResumedAfterARestartSignedAndSaved) {
    ShowForm();
    TypeQuantity("9");
    // A GS1-style code around 4711's EAN; the counted grid after the restart shows it was booked
    // on 4711 with quantity 9.
    Scan(QString("010") + "8710000004711" + "17");
    TypeQuantity("2");
    Scan("42");
    // Destroying the screen leaves only what the count stored in the database.
    form.reset();

    // The program starts again: a new data module, a new screen.
    TDMsales restarted;
    // Points the global data module at the new instance and connects it anew, as a program start
    // would.
    DMsales = &restarted;
    ASSERT_TRUE(ConnectFromSettings(restarted));
    ShowForm();
    // The counted grid is ordered by description, not by APN; the label shows 9 + 2 = 11 pieces on
    // 2 of the 3 lines.
    EXPECT_EQ(Grid("DBGridLaadGeteld"), (Rows{"42|Caf\xe9 cr\xe8me|2", "4711|Pindakaas 350g|9"}));
    EXPECT_EQ(Label("LabelLaadstand"), "Regels 2 van 3, stuks 11 van 18");

    ShowTab(LoadCheckTab::Sign);
    QTest::keyClicks(Find("EditLaadNaam"), "P. de Vries");
    auto* pad = Find("PaintBoxLaadHandtekening");
    // A press, two moves and a release draw one stroke on the signature pad, so the saved document
    // has a signature.
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, 100));
    QTest::mouseMove(pad, QPoint(200, 60));
    QTest::mouseMove(pad, QPoint(360, 140));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(360, 140));
    // Only the message shown by the save is compared.
    person.events.clear();
    Click("ButtonLaadOpslaan");
    // The PDF is named after the day, Laadcontrole followed by yyyymmdd, inside that day's folder.
    const std::string pdf = DayFolderFor("20240305") + "/Laadcontrole20240305.pdf";
    EXPECT_EQ(person.events, Rows{"inform: De laadcontrole is opgeslagen als " + pdf});
    Rows text = PdfLayoutLines(pdf);
    // 4711 is expected 8 and counted 9, giving +1 Teveel. 42 gives 2 - 5 = -3. The shortage totals
    // 3 + 5 = 8.
    for (const char* line :
         {"Laadcontrole 05-03-2024", "Regels 2 van 3, stuks 11 van 18", "99 Leeg 5 0 -5 Niet gescand",
          "42 Caf\xe9 cr\xe8me 5 2 -3 Tekort", "4711 Pindakaas 350g 8 9 +1 Teveel", "Tekort: 8 stuks Teveel: 1 stuk",
          "Geladen en geteld door", "Naam: P. de Vries"})
        EXPECT_TRUE(HasLine(text, line)) << line;
    EXPECT_TRUE(PdfHoldsSignature(pdf));

    // A later save replaces the check whole and leaves nothing else behind.
    ShowTab(LoadCheckTab::Counted);
    Find("EditScanLaad")->setFocus();
    TypeQuantity("5");
    // Counting 5 of 99 makes it match its expected 5, so it drops out of the differences and the
    // shortage falls from 8 to 3.
    Scan("99");
    ShowTab(LoadCheckTab::Sign);
    // The second save writes to the same path, so the text read back is that of the new check.
    Click("ButtonLaadOpslaan");
    text = PdfLayoutLines(pdf);
    EXPECT_FALSE(HasLine(text, "Niet gescand"));
    EXPECT_TRUE(HasLine(text, "Tekort: 3 stuks Teveel: 1 stuk"));
    Rows files;
    // Exactly three entries may remain in the day folder: the PDF, its content file and the day
    // log.
    for (const auto& entry : std::filesystem::directory_iterator(DayFolderFor("20240305")))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    // The check and its content beside it, to print it again later.
    EXPECT_EQ(files, (Rows{"Laadcontrole20240305.inhoud", "Laadcontrole20240305.pdf", "LogVandaag.txt"}));
    // The day close's line takes the figures of the last save: 9 + 2 + 5 = 16 pieces in 3
    // articles, at the fixed time of 10:00.
    EXPECT_EQ(LoadCheckOfDayText(LocalNow()),
              "Laadcontrole opgeslagen op 05-03-2024 10:00: 3 artikelen, 16 stuks, tekort 3 stuks, teveel 1 stuk");
    // Destroys the screen inside the test body, before the local data module it was opened against
    // goes out of scope.
    form.reset();
}
