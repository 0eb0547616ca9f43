/*
 * Tests the shelf-check screen TFormSchapcontrole. A scan into the left field books a line in the
 * destroy grid (50% credit), and a scan into the right field books one in the restock grid (100%
 * credit). Each booked row is read back as "apn|aantal|article". The fixture inserts customer 325
 * and two articles with their EANs, then selects that customer and builds the form. It keeps the
 * scan fields, the quantity spin edit and the grids, all found by object name. Tests drive the
 * form only through focus, typed keys and button clicks. They then check the grids, field text,
 * focus, quantity, sounds, the field's colours and the messages recorded on `person`.
 */
#include "support/FormChecks.h"
#include "support/TestDatabase.h"
#include "support/qt/RecordingSoundPlayer.h"
#include "support/qt/TimedKeys.h"
#include "ui/QtPerson.h"
#include "ui/SpinEdit.h"
#include "visit/CustomerSelection.h"
#include "visit/FrmNewAantal.h"
#include "visit/FrmSchapcontrole.h"
#include "visit/QuantityDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using Rows = std::vector<std::string>;

class ShelfCheckScreenTest : public StoreTest {
protected:
    // The customer is searched for and selected before the form is made, because the shown title
    // names that customer (325, Jansen, ...). ASSERT_TRUE ends SetUp at once if no customer was
    // selected.
    void SetUp() override {
        StoreTest::SetUp();
        Exec(
            "insert into klantlijst (klantnummer,achternaam,straatnaam,huisnummer,plaats) values"
            "(325,'Jansen','Dorpsstraat','12','Utrecht')");
        Exec(
            "insert into assortiment (APN,omschrijving,ean) values"
            "(100,'Cola','8710000000001'),(200,'Chips','8710000000002')");
        SearchCustomers("");
        ASSERT_TRUE(SelectCustomer());
        form = std::make_unique<TFormSchapcontrole>();
        // findChild returns nullptr when no child has that object name. Every test dereferences
        // these pointers, so a renamed widget stops the test at its first use.
        destroyField = form->findChild<QLineEdit*>("EditScanReturnAndDestroy");
        restockField = form->findChild<QLineEdit*>("EditScanRestock");
        quantity = form->findChild<SpinEdit*>("SpinEditRetourAantal");
        destroyGrid = form->findChild<QTableView*>("DBGridReturnAndDestroy");
        restockGrid = form->findChild<QTableView*>("DBGridRestock");
    }
    // The scanner types the code into the form's focused field and ends it with Enter.
    void ScanIntoFocusedField(const QString& code) { TypeInto(form->focusWidget(), code); }
    // The spin box's inner line edit is cleared first, so the typed digits become the whole value
    // instead of being added to the text already there.
    void TypeQuantity(const QString& text) {
        quantity->findChild<QLineEdit*>()->clear();
        QTest::keyClicks(quantity, text);
    }
    // "apn|aantal|article" of each row a grid shows.
    static Rows Shown(QTableView* grid) {
        // Only the first three columns are read, matching the three-column grids that
        // LayoutAsBuilt asserts.
        Rows rows;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            std::string row;
            for (int c = 0; c < 3; ++c)
                row += (c ? "|" : "") + grid->model()->index(r, c).data().toString().toStdString();
            rows.push_back(row);
        }
        return rows;
    }
    // findChild gives nullptr for an unknown button name, so the name must match the form's object
    // names exactly.
    void Click(const char* name) { form->findChild<QPushButton*>(name)->click(); }

    std::unique_ptr<TFormSchapcontrole> form;
    QLineEdit* destroyField = nullptr;
    QLineEdit* restockField = nullptr;
    SpinEdit* quantity = nullptr;
    QTableView* destroyGrid = nullptr;
    QTableView* restockGrid = nullptr;
};

// Pins the fixed geometry, texts, tooltips and fonts of the unshown form, before any customer text
// is added to the title.
TEST_F(ShelfCheckScreenTest, LayoutAsBuilt) {
    EXPECT_EQ(form->windowTitle(), "ZIVO // Schapcontrole");
    EXPECT_EQ(form->size(), QSize(934, 612));
    EXPECT_EQ(form->font().pixelSize(), 25);
    // Each entry gives a widget's object name, its expected text and its rectangle as x, y, width
    // and height. The outer panel's 934 by 612 equals the form size.
    ExpectPlaced(*form, {{"PanelSchapcontrole", "", {0, 0, 934, 612}},
                         {"PanelSchapScan", "", {0, 0, 934, 209}},
                         {"SpinEditRetourAantal", "", {576, 21, 121, 40}},
                         {"EditScanReturnAndDestroy", "", {48, 85, 281, 38}},
                         {"LabelScanReturnAndDestroy", "50% credit (overdatum / samples)", {56, 129, 253, 60}},
                         {"ButtonEditDestroyaantal", "Wijzig", {330, 133, 120, 70}},
                         {"EditScanRestock", "", {472, 85, 281, 38}},
                         {"LabelScanRestock", "100% credit (retour magazijn)", {504, 129, 194, 60}},
                         {"ButtonEditRetouraantal", "Wijzig", {754, 133, 120, 70}},
                         {"ButtonSchapcontroleSluiten", "Terug", {800, 13, 120, 100}},
                         {"PanelSchapLijsten", "", {0, 209, 934, 403}},
                         {"SplitterSchapcontrole", "", {0, 0, 934, 403}}});
    EXPECT_EQ(form->findChild<QLabel*>("LabelSchapScantoelichting")->pos(), QPoint(48, 24));
    EXPECT_EQ(form->findChild<QLabel*>("LabelSchapScantoelichting")->text(), "Scan EAN van het retour-artikel");
    EXPECT_EQ(form->findChild<QLabel*>("LabelSchapcontroleAantal")->pos(), QPoint(472, 24));
    EXPECT_EQ(form->findChild<QLabel*>("LabelSchapcontroleAantal")->text(), "Aantal");
    EXPECT_EQ(form->findChild<QPushButton*>("ButtonEditDestroyaantal")->toolTip(),
              "Wijzig aantal in de vernietigzending");
    EXPECT_EQ(form->findChild<QPushButton*>("ButtonEditRetouraantal")->toolTip(), "Wijzig aantal in de retourzending");
    // The quantity starts at 1, so a scan with no typed quantity books one piece.
    EXPECT_EQ(quantity->WholeValue(), 1);
    EXPECT_EQ(destroyGrid->width(), 469);
    // Both grids must have the same three columns and widths (75, 75, 275). They differ only in
    // the article header, which carries the credit percentage.
    for (auto [grid, article] : {std::pair{destroyGrid, "Artikel (50%)"}, std::pair{restockGrid, "Artikel (100%)"}}) {
        SCOPED_TRACE(article);
        const std::vector<std::pair<QString, int>> columns = {{"APN", 75}, {"Aantal", 75}, {article, 275}};
        ASSERT_EQ(grid->model()->columnCount(), 3);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(grid->model()->headerData(c, Qt::Horizontal), columns[c].first);
            EXPECT_EQ(grid->columnWidth(c), columns[c].second);
        }
        EXPECT_EQ(grid->horizontalHeader()->font().pixelSize(), 25);
    }
}

// The title changes on show: "ZIVO // Schapcontrole" before, "ZIVOSales // Schapcontrole - " plus
// the customer's number, name and address after. Focus starts in the left (destroy) field.
TEST_F(ShelfCheckScreenTest, ShowingNamesTheCustomerAndWaitsForAScanOnTheLeft) {
    form->show();
    EXPECT_EQ(form->windowTitle(), "ZIVOSales // Schapcontrole - 325, Jansen, Dorpsstraat 12, Utrecht");
    EXPECT_TRUE(HoldsFocus(*form, destroyField));
}

// The same scenario runs once for each side. The other side's grid must stay empty, which shows
// that a scan books only into the order of the field it went into.
TEST_F(ShelfCheckScreenTest, EachScanAddsItsLineAndLeavesTheFieldReadyForTheNext) {
    form->show();
    struct Side {
        QLineEdit* field;
        QTableView* grid;
        QTableView* otherGrid;
    };
    for (const Side& side :
         {Side{destroyField, destroyGrid, restockGrid}, Side{restockField, restockGrid, destroyGrid}}) {
        SCOPED_TRACE(side.field->objectName().toStdString());
        // All order lines are removed before each side, so the second pass starts with no booked
        // lines.
        Exec("delete from bestelregels");
        side.field->setFocus();
        ScanIntoFocusedField("8710000000001");
        EXPECT_EQ(Shown(side.grid), Rows{"100|1|Cola"});
        EXPECT_EQ(side.field->text(), "");
        EXPECT_TRUE(HoldsFocus(*form, side.field));

        // The quantity 5 applies to the next scan only. Chips is booked as 5, the quantity falls
        // back to 1, and the second Cola scan adds 1 to the existing Cola line: 1 + 1 = 2.
        TypeQuantity("5");
        side.field->setFocus();
        ScanIntoFocusedField("8710000000002");
        ScanIntoFocusedField("8710000000001");
        EXPECT_EQ(Shown(side.grid), (Rows{"200|5|Chips", "100|2|Cola"}));
        EXPECT_EQ(quantity->WholeValue(), 1);
        EXPECT_EQ(side.field->text(), "");
        EXPECT_TRUE(HoldsFocus(*form, side.field));
        EXPECT_TRUE(Shown(side.otherGrid).empty());
    }
    EXPECT_TRUE(person.events.empty());
}

// An unknown code books nothing. It stays in the field for the user to see, and the typed quantity
// 3 is kept for the next attempt.
TEST_F(ShelfCheckScreenTest, CodeWithoutItsArticleStaysInTheField) {
    form->show();
    TypeQuantity("3");
    destroyField->setFocus();
    ScanIntoFocusedField("999");
    EXPECT_EQ(destroyField->text(), "999");
    EXPECT_EQ(quantity->WholeValue(), 3);
    EXPECT_TRUE(Shown(destroyGrid).empty());
}

TEST_F(ShelfCheckScreenTest, AfterACodeWithoutItsArticleTheNextScanGoesIntoTheSameField) {
    // A second article with the same EAN makes 8710000000001 match two articles. Like the unknown
    // 999, that books nothing and leaves the code and focus in place.
    Exec("insert into assortiment (APN,omschrijving,ean) values (300,'Cola light','8710000000001')");  // a shared EAN
    ShowActive(*form);
    for (QLineEdit* field : {restockField, destroyField}) {
        for (const QString code : {"999", "8710000000001"}) {  // no article, two articles
            SCOPED_TRACE(field->objectName().toStdString() + " " + code.toStdString());
            field->clear();
            field->setFocus();
            ScanIntoFocusedField(code);
            EXPECT_EQ(field->text(), code);
            EXPECT_TRUE(HoldsFocus(*form, field));
        }
    }
    EXPECT_TRUE(Shown(destroyGrid).empty());
    EXPECT_TRUE(Shown(restockGrid).empty());
}

// A quantity below 1 is refused both when focus leaves the spin box and when Return is pressed. A
// refusal resets it to 1 and informs once. The accepted "2" shows that valid input passes without
// a message.
TEST_F(ShelfCheckScreenTest, QuantityBelowOneIsRefusedOnLeavingTheFieldOrEnter) {
    ShowActive(*form);
    const std::vector<std::pair<QString, std::function<void()>>> cases = {
        {"0", [&] { restockField->setFocus(); }},
        {"-3", [&] { QTest::keyClick(quantity, Qt::Key_Return); }},
        {"2", [&] { restockField->setFocus(); }},
    };
    for (const auto& [entered, act] : cases) {
        SCOPED_TRACE(entered.toStdString());
        person.events.clear();
        quantity->setFocus();
        TypeQuantity(entered);
        act();
        // For example "0" and "-3" give toInt() values below 1 and are refused, while "2" is kept
        // as 2.
        const bool refused = entered.toInt() < 1;
        EXPECT_EQ(quantity->WholeValue(), refused ? 1 : entered.toInt());
        EXPECT_EQ(person.events, refused ? Rows{"inform: Het aantal moet minimaal 1 zijn."} : Rows{});
    }
}

// The NewAantal show hook stands in for the user. It attaches a real TFormNewAantal to the shown
// state, types 9 and presses OK. The first scan goes to the destroy field because that field holds
// focus on show.
TEST_F(ShelfCheckScreenTest, WijzigChangesTheSelectedLineThroughTheQuantityDialog) {
    TFormNewAantal dialog;
    form->show();
    ScanIntoFocusedField("8710000000001");
    std::string title;
    person.OnShow(Screen::NewAantal, [&] {
        dialog.Attach(person.shownState);
        dialog.show();
        title = dialog.windowTitle().toStdString();
        auto* spin = dialog.findChild<SpinEdit*>("SpinEditNewAantal");
        spin->findChild<QLineEdit*>()->clear();
        QTest::keyClicks(spin, "9");
        dialog.findChild<QPushButton*>("ButtonNewAantalOK")->click();
    });
    Click("ButtonEditDestroyaantal");
    // The dialog title names the APN of the selected destroy line (100) and the order kind
    // "destroy".
    EXPECT_EQ(title, "ZIVOSales // Nieuw aantal voor APN 100 uit bestelling destroy");
    EXPECT_EQ(Shown(destroyGrid), Rows{"100|9|Cola"});
    EXPECT_FALSE(dialog.isVisible());

    person.events.clear();
    // The restock grid is empty, so Wijzig on the right shows no dialog and records no event.
    Click("ButtonEditRetouraantal");  // nothing on the right to change
    EXPECT_TRUE(person.events.empty());
}

// Closing hides the form and leaves dm.cdsDBsBestel with 4 records. Going by the test name, these
// are the customer's open orders.
TEST_F(ShelfCheckScreenTest, TerugPutsTheCustomersOpenOrdersBack) {
    form->show();
    Click("ButtonSchapcontroleSluiten");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dm.cdsDBsBestel.RecordCount(), 4);
}

TEST_F(ShelfCheckScreenTest, AScannerBurstBooksAsTypingDoes) {
    // The QtPerson must stay alive for the whole test so that its key watcher sees the timed keys,
    // as the running program does.
    QtPerson boxes;  // its key watcher is on, as in the program
    ShowActive(*form);
    uint64_t time = 1000;
    for (QLineEdit* field : {destroyField, restockField}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        // Each burst starts 500 ms after the previous one ended. Its keys are kScannerGapMs apart
        // and end with Enter. The returned time of the last key becomes the base for the next
        // field.
        time = TypeWithEnter(time + 500, "8710000000001", kScannerGapMs);
        EXPECT_EQ(field->text(), "");
        EXPECT_TRUE(HoldsFocus(*form, field));
    }
    EXPECT_EQ(Shown(destroyGrid), Rows{"100|1|Cola"});
    EXPECT_EQ(Shown(restockGrid), Rows{"100|1|Cola"});
    EXPECT_TRUE(person.events.empty());
}

// Each case checks the sound, the field's flash colour, readable contrast, the text left behind
// and the colour's return. The third case turns scan sound off: no sound plays, but the flash
// still happens.
TEST_F(ShelfCheckScreenTest, EveryScanIsHeardAndSeenWithoutHidingTheText) {
    RecordingSoundPlayer sounds;
    form->show();
    const QPalette own = restockField->palette();
    struct Case {
        const char* code;
        bool soundOn;
        Rows played;
        bool booked;
    };
    for (const Case& c : {Case{"8710000000001", true, {"booked"}, true}, Case{"999", true, {"not booked"}, false},
                          Case{"8710000000002", false, {}, true}}) {
        SCOPED_TRACE(c.code);
        Settings.scanSound = c.soundOn;
        sounds.played.clear();
        restockField->clear();
        restockField->setFocus();
        ScanIntoFocusedField(c.code);
        EXPECT_EQ(sounds.played, c.played);
        const QColor background = restockField->palette().color(QPalette::Base);
        const QColor text = restockField->palette().color(QPalette::Text);
        // A booked scan flashes greenish (green above red) and an unbooked one does not. The
        // colour name is printed when this fails.
        EXPECT_EQ(background.green() > background.red(), c.booked) << background.name().toStdString();
        // The background must be more than 100 grey levels lighter than the text, so the code
        // stays readable during the flash.
        EXPECT_GT(qGray(background.rgb()) - qGray(text.rgb()), 100);
        EXPECT_EQ(restockField->text(), c.booked ? "" : c.code);
        // The field's own palette must come back within 2000 ms after each scan.
        EXPECT_TRUE(QTest::qWaitFor([&] { return restockField->palette() == own; }, 2000));
    }
}

// The count button shows this visit's booked and unrecognised scans. It must not overlap any
// sibling widget, and it keeps its counts when the form is closed and shown again.
TEST_F(ShelfCheckScreenTest, TheCountShowsThisVisitsScansAndATapListsTheUnrecognised) {
    form->show();
    auto* count = form->findChild<QPushButton*>("ButtonSchapTelling");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), "Gescand: 0  Niet herkend: 0");
    EXPECT_GE(count->font().pixelSize(), 20);
    for (const QWidget* other : count->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other != count) {
            EXPECT_FALSE(other->geometry().intersects(count->geometry())) << other->objectName().toStdString();
        }
    }
    // Cola is booked on the left, then 999 is not recognised and stays in the field.
    ScanIntoFocusedField("8710000000001");
    ScanIntoFocusedField("999");
    // The leftover "999" is cleared first, otherwise the next scan would be typed after it. That
    // scan books Chips, and 12345 on the right is not recognised: 2 booked, 2 not recognised.
    destroyField->clear();
    ScanIntoFocusedField("8710000000002");
    restockField->setFocus();
    ScanIntoFocusedField("12345");
    EXPECT_EQ(count->text(), "Gescand: 2  Niet herkend: 2");

    count->click();
    // A tap lists the unrecognised codes in scan order, one per line, under a heading.
    EXPECT_EQ(person.events, Rows{"inform: Niet herkend bij dit bezoek:\n999\n12345"});
    form->close();
    form->show();
    EXPECT_EQ(count->text(), "Gescand: 2  Niet herkend: 2");
}
