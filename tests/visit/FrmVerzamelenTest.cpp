/*
 * Tests the picking screen TFormVerzamelen through its widgets. Scanning an article proposes the
 * quantity still to pick for it. OK moves that quantity from the customer's backorder order to the
 * aanvul order, and Wijzig corrects a picked line through the quantity dialog. The fixture stocks
 * two articles at 10 pieces each, selects new customer 12 and puts 5 of 123456 and 4 of 222222 on
 * the backorder order before showing the form. Tests check the layout, which button the current
 * tab enables, sounds and colour flashes, and a scan that arrives while a message box is up.
 */
#include "context/Selection.h"
#include "support/qt/BoxWatch.h"
#include "support/qt/RecordingSoundPlayer.h"
#include "support/qt/TimedKeys.h"
#include "ui/QtPerson.h"
#include "ui/SpinEdit.h"
#include "visit/FormTest.h"
#include "visit/FrmVerzamelen.h"
#include "visit/QuantityDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

class FrmVerzamelenTest : public FormTest<TFormVerzamelen> {
protected:
    void SetUp() override {
        FormTest::SetUp();
        Exec(
            "insert into assortiment values(123456,'','Kaas','','Zuivel','Kaas','8712345678906','00'),"
            "(222222,'','Melk','','Zuivel','Melk',null,'00')");
        Exec("insert into voorraad values(123456,10),(222222,10)");
        SelectNewCustomer(12, "Jansen");
        // toPick is the number of the customer's backorder order and picked that of the aanvul
        // order. Order lines are read as "line|apn|aantal".
        toPick = OrderOfKind("backorder");
        picked = OrderOfKind("aanvul");
        Exec("insert into bestelregels values(" + std::to_string(toPick) + ",1,123456,5),(" + std::to_string(toPick) +
             ",2,222222,4)");
        ShowForm();
    }
    QLineEdit* ScanField() { return Find<QLineEdit>("EditScanGepakt"); }
    SpinEdit* Quantity() { return Find<SpinEdit>("SpinEditGepaktaantal"); }
    QTabWidget* Tabs() { return Find<QTabWidget>("PageControlVerzamelgrids"); }
    // Clicks with a real mouse event through QTest rather than calling click() directly.
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    int toPick = 0;
    int picked = 0;
};

TEST_F(FrmVerzamelenTest, FollowsTheLayoutTable) {
    EXPECT_EQ(form->windowTitle().toStdString(), "ZIVOSales // Verzamelen - " + SelectedCustomerText);
    EXPECT_EQ(form->size(), QSize(934, 612));
    EXPECT_EQ(form->font().pixelSize(), 25);
    ExpectPlaced(*form, {{"PanelFrmVerzamelen", "", {0, 0, 934, 612}},
                         {"PanelVerzamelScan", "", {0, 0, 934, 137}},
                         {"EditScanGepakt", "", {24, 13, 363, 38}},
                         {"LabelScanVerzamel", "Scan gepakt artikel", {24, 78, 210, 30}},
                         {"SpinEditGepaktaantal", "", {266, 75, 121, 40}},
                         {"ButtonGepaktOK", "OK", {474, 23, 100, 80}},
                         {"ButtonGepaktEdit", "Wijzig", {641, 28, 100, 70}},
                         {"ButtonVerzamelenSluiten", "Terug", {800, 13, 120, 100}},
                         {"PanelVerzamelgrids", "", {0, 137, 934, 475}},
                         {"PageControlVerzamelgrids", "", {0, 0, 934, 475}},
                         {"DBGridAanTeVullenItems", "", {0, 0, 926, 430}},
                         {"DBGridAanvulItems", "", {0, 0, 926, 310}},
                         {"DBGridAanvulSNs", "", {0, 310, 926, 120}}});
    EXPECT_EQ(Tabs()->tabText(0), "Nog te verzamelen");
    EXPECT_EQ(Tabs()->tabText(1), "Al verzameld");
    EXPECT_EQ(Tabs()->widget(0)->objectName(), "TabSheetTeVerzamelen");
    EXPECT_EQ(Tabs()->widget(1)->objectName(), "TabSheetVerzameld");
    // Each entry is a column title followed by its width.
    const Lines lineColumns{"Regelnr 100", "Aantal 100", "APN 100", "Omschrijving 575"};
    EXPECT_EQ(GridTitles("DBGridAanTeVullenItems"), lineColumns);
    EXPECT_EQ(GridTitles("DBGridAanvulItems"), lineColumns);
    EXPECT_EQ(GridTitles("DBGridAanvulSNs"), (Lines{"Regelnr 100", "APN 100", "Batchcode 575"}));
    EXPECT_EQ(GridColumn("DBGridAanTeVullenItems", 3), (Lines{"Kaas", "Melk"}));
    // Only the first five widgets of the focus chain, starting at the spin edit, are pinned.
    const Lines tabOrder = TabOrder(*form, "SpinEditGepaktaantal");
    EXPECT_EQ(Lines(tabOrder.begin(), tabOrder.begin() + 5),
              (Lines{"SpinEditGepaktaantal", "EditScanGepakt", "ButtonGepaktOK", "ButtonGepaktEdit",
                     "ButtonVerzamelenSluiten"}));
}

// The scan writes nothing and only proposes 5, the outstanding quantity of 123456, then moves
// focus to the spin edit.
TEST_F(FrmVerzamelenTest, AScanProposesTheQuantityAndOkRecordsThePick) {
    EXPECT_TRUE(Focused("EditScanGepakt"));
    EXPECT_TRUE(Find("ButtonGepaktOK")->isEnabled());
    EXPECT_FALSE(Find("ButtonGepaktEdit")->isEnabled());
    TypeIntoFocus("123456", Qt::Key_Return);
    EXPECT_EQ(Quantity()->WholeValue(), 5);
    EXPECT_TRUE(Focused("SpinEditGepaktaantal"));
    EXPECT_EQ(QueryInt("select count(*) from bestelregels where bestelnummer=" + std::to_string(picked)), 0);

    TypeIntoFocus("3", Qt::Key_Tab);  // the proposal is selected: typing replaces it
    Click("ButtonGepaktOK");
    EXPECT_EQ(OrderLines(toPick), (Lines{"1|123456|2", "2|222222|4"}));
    EXPECT_EQ(OrderLines(picked), Lines{"1|123456|3"});
    EXPECT_EQ(ScanField()->text(), "");
    EXPECT_TRUE(Focused("EditScanGepakt"));
    EXPECT_EQ(Quantity()->WholeValue(), 1);
    EXPECT_EQ(GridColumn("DBGridAanTeVullenItems", 1), (Lines{"2", "4"}));

    // On the picked tab OK is disabled and Wijzig enabled. The batch code grid shows the scanned
    // text "123456" itself.
    Tabs()->setCurrentIndex(1);
    EXPECT_FALSE(Find("ButtonGepaktOK")->isEnabled());
    EXPECT_TRUE(Find("ButtonGepaktEdit")->isEnabled());
    EXPECT_EQ(GridColumn("DBGridAanvulItems", 1), Lines{"3"});
    EXPECT_EQ(GridColumn("DBGridAanvulSNs", 2), Lines{"123456"});
}

// A scan is still checked on the picked tab. 999999 is not on the to-pick list, so a message
// follows. The code stays selected in the scan field, so the next scan replaces it.
TEST_F(FrmVerzamelenTest, AScanOnThePickedTabStillChecks) {
    Tabs()->setCurrentIndex(1);
    ScanField()->setFocus();
    TypeIntoFocus("999999", Qt::Key_Return);
    EXPECT_EQ(person.events, Lines{"inform: Dit product (APN 999999) moest niet meer gepakt worden."});
    EXPECT_TRUE(Focused("EditScanGepakt"));
    EXPECT_EQ(ScanField()->selectedText(), "999999");
}

// Picks all 5 of 123456 and then corrects the picked line from 5 to 2.
TEST_F(FrmVerzamelenTest, WijzigCorrectsAPickedLine) {
    TypeIntoFocus("123456", Qt::Key_Return);
    Click("ButtonGepaktOK");
    Tabs()->setCurrentIndex(1);
    person.OnShow(Screen::NewAantal, [this] {
        EXPECT_EQ(person.Shown<TQuantityDialog>().title,
                  "ZIVOSales // Nieuw aantal voor APN 123456 uit aanvul-bestelling");
        person.Shown<TQuantityDialog>().quantity = 2;
        person.Shown<TQuantityDialog>().Confirm();
    });
    Click("ButtonGepaktEdit");
    EXPECT_EQ(OrderLines(picked), Lines{"1|123456|2"});
    // Picked completely before, so the article gets a new to-pick line.
    EXPECT_EQ(OrderLines(toPick), (Lines{"2|222222|4", "3|123456|3"}));
    EXPECT_EQ(GridColumn("DBGridAanvulItems", 1), Lines{"2"});
}

// Closing while on the picked tab, with text in the scan field, is undone on reopening: first tab,
// OK enabled, empty field and quantity 1.
TEST_F(FrmVerzamelenTest, ReopeningShowsTheToPickTabWithOkEnabled) {
    Tabs()->setCurrentIndex(1);
    ScanField()->setText("123456");
    Click("ButtonVerzamelenSluiten");
    EXPECT_FALSE(form->isVisible());
    ShowForm();
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_TRUE(Find("ButtonGepaktOK")->isEnabled());
    EXPECT_FALSE(Find("ButtonGepaktEdit")->isEnabled());
    EXPECT_EQ(ScanField()->text(), "");
    EXPECT_EQ(Quantity()->WholeValue(), 1);
}

// The cases share the form's state and run in order. "OK" books the 5 that "scan" proposed, and
// "OK without a scan" then finds the field empty and books nothing. Each act plays exactly one
// sound, and the flash is greenish only when something was booked.
TEST_F(FrmVerzamelenTest, EveryScanAndPickIsHeardAndSeen) {
    RecordingSoundPlayer sounds;
    struct Case {
        const char* what;
        std::function<void()> act;
        bool booked;
    };
    for (const Case& c : {Case{"not to pick", [&] { TypeIntoFocus("999999", Qt::Key_Return); }, false},
                          Case{"scan", [&] { TypeIntoFocus("123456", Qt::Key_Return); }, true},
                          Case{"OK", [&] { Click("ButtonGepaktOK"); }, true},
                          Case{"OK without a scan", [&] { Click("ButtonGepaktOK"); }, false}}) {
        SCOPED_TRACE(c.what);
        sounds.played.clear();
        ScanField()->setFocus();
        c.act();
        EXPECT_EQ(sounds.played, Lines{c.booked ? "booked" : "not booked"});
        const QColor background = ScanField()->palette().color(QPalette::Base);
        EXPECT_EQ(background.green() > background.red(), c.booked) << background.name().toStdString();
    }
}

// A scan typed while the message box for 999999 is up must not close the box. The box names the
// held code, the day log records it, and nothing is picked. Enter, 700 ms after the burst, then
// closes the box.
TEST_F(FrmVerzamelenTest, AScanWhileABoxIsUpIsHeldAndScannedAgainAfterwards) {
    QtPerson boxes;
    SetPersonPort(&boxes);
    RecordingSoundPlayer sounds;
    bool stayed = false;
    WhenBoxIsUp([&](QMessageBox& box) {
        const uint64_t end = TypeWithEnter(5000, "123456", kScannerGapMs, KeysOf(box));
        stayed = box.isVisible();
        EXPECT_EQ(box.text(), "Dit product (APN 999999) moest niet meer gepakt worden.");
        EXPECT_EQ(box.informativeText(), "Niet verwerkt: 123456");
        KeyAt(end + 700, Qt::Key_Return, "\r", KeysOf(box));
    });
    TypeWithEnter(1000, "999999", kScannerGapMs);
    QApplication::processEvents();
    SetPersonPort(&person);
    ShowForm();  // active again, as the desktop makes it once the box is gone
    EXPECT_TRUE(stayed);
    // Two "not booked" sounds: one for 999999 and one for the scan held back while the box was up.
    EXPECT_EQ(sounds.played, (Lines{"not booked", "not booked"}));
    EXPECT_TRUE(Focused("EditScanGepakt"));
    EXPECT_EQ(OrderLines(picked), Lines{});
    const Lines log = DayLogLines();
    ASSERT_FALSE(log.empty());
    // substr(15) skips the "YYYYMMDD HH:MM " stamp: 8 + 1 + 5 + 1 = 15 characters.
    EXPECT_EQ(log.back().substr(15), "Scan niet verwerkt tijdens melding: 123456");

    // After the box, scanning the held code again is handled as a fresh scan and proposes the
    // outstanding 5.
    TypeWithEnter(9000, "123456", kScannerGapMs);  // scanned again: a scan like any other
    EXPECT_EQ(Quantity()->WholeValue(), 5);
    EXPECT_TRUE(Focused("SpinEditGepaktaantal"));
}
