/*
 * Tests the replenishment form TFormAanvullen during a visit to customer 12. It covers the layout,
 * how category and subcategory choices filter the article grid, and how Enter, OK and Wijzig add
 * or change lines of the backorder order. It also covers the tab state across reopening and the
 * Voorstel suggestion with its explanation and stock note. SetUp fills the assortment, selects a
 * new customer, keeps the backorder order number and shows the form. Each test then drives widgets
 * found by name and reads back order lines with OrderLines, whose strings such as "1|102|4" carry
 * the line number, the article and the quantity.
 */
#include "context/Selection.h"
#include "support/HistoryRows.h"
#include "ui/BarChart.h"
#include "ui/SpinEdit.h"
#include "visit/FormTest.h"
#include "visit/FrmAanvullen.h"
#include "visit/FrmVerzamelen.h"
#include "visit/QuantityDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

class FrmAanvullenTest : public FormTest<TFormAanvullen> {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // Dranken gets two subcategories, Sap with two articles and Fris with one, and Snacks gets
        // one, Zout. The filter tests depend on exactly these counts.
        Exec(
            "insert into assortiment values"
            "(101,'','Appelsap','','Dranken','Sap', null,'00'),(102,'','Peersap','','Dranken','Sap',null,'00'),"
            "(103,'','Cola','','Dranken','Fris',null,'00'),(201,'','Chips','','Snacks','Zout',null,'00')");
        SelectNewCustomer(12, "Jansen");
        // Kept so tests can compare the lines the form writes into this order.
        backorder = OrderOfKind("backorder");
        ShowForm();
    }
    SpinEdit* Quantity() { return Find<SpinEdit>("SpinEditAanvulaantal"); }
    QTabWidget* Tabs() { return Find<QTabWidget>("PageControlAanvullen"); }
    int backorder = 0;
};

TEST_F(FrmAanvullenTest, FollowsTheLayoutTable) {
    EXPECT_EQ(form->windowTitle().toStdString(), "ZIVOSales // Aanvullen - " + SelectedCustomerText);
    EXPECT_EQ(form->size(), QSize(934, 612));
    EXPECT_EQ(form->font().pixelSize(), 25);
    ExpectPlaced(*form, {{"PanelAanvullenToppanel", "", {0, 0, 934, 100}},
                         {"SpinEditAanvulaantal", "", {250, 30, 121, 40}},
                         {"ButtonAanvullenOK", "OK", {434, 9, 100, 80}},
                         {"ButtonAanvulEdit", "Wijzig", {617, 14, 100, 70}},
                         {"ButtonAanvullenTerug", "Terug", {800, 2, 120, 95}},
                         {"PanelAanvullenGrids", "", {0, 100, 934, 512}},
                         {"PanelAanvullenCatGrids", "", {0, 0, 240, 512}},
                         {"PanelAanvulsplitser", "", {240, 0, 32, 512}},
                         {"PanelAanvullijst", "", {272, 0, 662, 512}},
                         {"PageControlAanvullen", "", {0, 0, 662, 512}}});
    EXPECT_EQ(Find("LabelAanvulAantal")->pos(), QPoint(13, 33));
    EXPECT_EQ(Find<QLabel>("LabelAanvulAantal")->text(), "Aan te vullen aantal");
    EXPECT_EQ(Find("DBGridSubcat")->height(), 199);
    EXPECT_EQ(Find<QSplitter>("SplitterCat")->handleWidth(), 3);
    EXPECT_TRUE(Find("ButtonAanvullenOK")->isEnabled());
    EXPECT_FALSE(Find("ButtonAanvulEdit")->isEnabled());
    EXPECT_EQ(Quantity()->WholeValue(), 1);
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_EQ(Tabs()->tabText(0), "Te doen");
    EXPECT_EQ(Tabs()->tabText(1), "Aanvullijst");
    EXPECT_EQ(Tabs()->widget(0)->objectName(), "TabSheetAanvulAPNs");
    EXPECT_EQ(Tabs()->widget(1)->objectName(), "TabSheetAanvulBestel");
    // Each entry is the header text and the column width in pixels, as GridTitles joins them, so
    // "APN 100" means header APN, 100 wide.
    EXPECT_EQ(GridTitles("DBGridArtikel"), (Lines{"APN 100", "Artikel 400", "Voorraad 110"}));
    EXPECT_EQ(GridTitles("DBGridAanvulBestelling"), (Lines{"Aantal 100", "APN 100", "Artikel 210", "Bus 220"}));
    // Only the header prefix is checked for the two category grids.
    EXPECT_EQ(GridTitles("DBGridCat").at(0).substr(0, 9), "Categorie");
    EXPECT_EQ(GridTitles("DBGridSubcat").at(0).substr(0, 12), "Subcategorie");
    EXPECT_EQ(Find("DBGridArtikel")->toolTip(), "Voorraad is in het magazijn, niet in de bus");
}

TEST_F(FrmAanvullenTest, TouchingACategoryOrSubcategoryShowsItsArticles) {
    EXPECT_EQ(GridColumn("DBGridCat", 0), (Lines{"Dranken", "Snacks"}));
    // Before any touch, the first category and its first subcategory are current. Fris sorts
    // before Sap, so only Cola shows.
    EXPECT_EQ(GridColumn("DBGridArtikel", 1), Lines{"Cola"});
    Find<QTableView>("DBGridSubcat")->selectRow(1);
    EXPECT_EQ(GridColumn("DBGridArtikel", 1), (Lines{"Appelsap", "Peersap"}));
    // Touching Snacks refreshes the subcategory grid and, through it, the article grid.
    Find<QTableView>("DBGridCat")->selectRow(1);
    EXPECT_EQ(GridColumn("DBGridSubcat", 0), Lines{"Zout"});
    EXPECT_EQ(GridColumn("DBGridArtikel", 1), Lines{"Chips"});
}

TEST_F(FrmAanvullenTest, EnterInTheQuantityFieldAddsOnEitherTab) {
    Find<QTableView>("DBGridSubcat")->selectRow(1);
    Find<QTableView>("DBGridArtikel")->selectRow(1);  // Peersap
    Quantity()->setFocus();
    Quantity()->selectAll();
    // selectAll makes the typed "4" replace the default 1 instead of appending to it.
    TypeIntoFocus("4", Qt::Key_Return);
    EXPECT_EQ(OrderLines(backorder), Lines{"1|102|4"});
    // An added article leaves the Te doen grid, so only Appelsap remains there.
    EXPECT_EQ(GridColumn("DBGridArtikel", 1), Lines{"Appelsap"});
    EXPECT_EQ(GridColumn("DBGridAanvulBestelling", 0), Lines{"4"});
    // The quantity is back at 1, focused and selected: the next digit replaces it.
    EXPECT_TRUE(Focused("SpinEditAanvulaantal"));
    EXPECT_EQ(Quantity()->findChild<QLineEdit*>()->selectedText(), "1");

    // On the Aanvullijst tab, OK is disabled and Wijzig enabled, yet Enter in the quantity still
    // adds.
    Tabs()->setCurrentIndex(1);
    EXPECT_FALSE(Find("ButtonAanvullenOK")->isEnabled());
    EXPECT_TRUE(Find("ButtonAanvulEdit")->isEnabled());
    Quantity()->setFocus();
    TypeIntoFocus("2", Qt::Key_Enter);
    EXPECT_EQ(OrderLines(backorder), (Lines{"1|102|4", "2|101|2"}));
    // Adding does not switch back to the first tab.
    EXPECT_EQ(Tabs()->currentIndex(), 1);
}

TEST_F(FrmAanvullenTest, OkAddsAndWijzigOpensTheQuantityDialog) {
    // No category has been touched, so the current article is Cola, 103, which OK adds with
    // quantity 3.
    Quantity()->SetWholeValue(3);
    QTest::mouseClick(Find<QPushButton>("ButtonAanvullenOK"), Qt::LeftButton);
    EXPECT_EQ(OrderLines(backorder), Lines{"1|103|3"});
    Tabs()->setCurrentIndex(1);
    // The callback runs when the quantity dialog appears. It acts as the person: it checks the
    // title naming APN 103, sets 9 and confirms.
    person.OnShow(Screen::NewAantal, [this] {
        EXPECT_EQ(person.Shown<TQuantityDialog>().title, "ZIVOSales // Nieuw aantal voor APN 103 uit aanvullijst");
        person.Shown<TQuantityDialog>().quantity = 9;
        person.Shown<TQuantityDialog>().Confirm();
    });
    QTest::mouseClick(Find<QPushButton>("ButtonAanvulEdit"), Qt::LeftButton);
    // Wijzig replaces the touched line's quantity instead of adding a second line.
    EXPECT_EQ(OrderLines(backorder), Lines{"1|103|9"});
    EXPECT_EQ(GridColumn("DBGridAanvulBestelling", 0), Lines{"9"});
}

TEST_F(FrmAanvullenTest, ReopeningKeepsTheTabAndItsButtons) {
    Tabs()->setCurrentIndex(1);
    QTest::mouseClick(Find<QPushButton>("ButtonAanvullenTerug"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // form is already set, so ShowForm shows the same object again, and the test expects its tab
    // and button states to survive.
    ShowForm();
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_FALSE(Find("ButtonAanvullenOK")->isEnabled());
    EXPECT_TRUE(Find("ButtonAanvulEdit")->isEnabled());
}

TEST_F(FrmAanvullenTest, VoorstelFillsTheListAndEachLineShowsWhy) {
    ExpectInFreeSpace(*form, "ButtonAanvulVoorstel");
    EXPECT_EQ(Find<QPushButton>("ButtonAanvulVoorstel")->text(), "Voorstel");
    AddHistoryVisit(direct, 12, "2024-02-06 10:00:00", 501, {{101, 12}, {103, 2}});
    AddHistoryVisit(direct, 12, "2024-02-13 10:00:00", 502, {{101, 10, 2}});
    AddHistoryVisit(direct, 12, "2024-02-20 10:00:00", 503, {{101, 14}});
    AddHistoryVisit(direct, 12, "2024-02-27 10:00:00", 504, {{101, 12, 0, 2}});
    // A destroy line of 3 of article 101 appears as the last return, the trailing 3 in the label.
    Exec("insert into bestelregels values(" + std::to_string(OrderOfKind("destroy")) + ",1,101,3)");
    // Warehouse stock of 50 each is enough that neither suggested line is cut.
    Exec("insert into voorraad values(101,50),(103,50)");

    QTest::mouseClick(Find<QPushButton>("ButtonAanvulVoorstel"), Qt::LeftButton);
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(GridColumn("DBGridAanvulBestelling", 1), (Lines{"103", "101"}));  // Cola (Fris), Appelsap (Sap)
    // Appelsap's 11 follows from the label below: delivered 12+10+14+12 = 48, returned 2+0+2+3 =
    // 7, and (48−7)/4 = 10.25, which is shown as 11, above the average.
    EXPECT_EQ(GridColumn("DBGridAanvulBestelling", 0), (Lines{"1", "11"}));
    ExpectInFreeSpace(*form, "PanelAanvulWaarom");

    // Touching the Appelsap row fills the explanation label and the chart.
    Find<QTableView>("DBGridAanvulBestelling")->selectRow(1);
    EXPECT_EQ(Find<QLabel>("LabelAanvulSom")->text().toStdString(),
              "geleverd 12, 10, 14, 12; terug 2, 0, 2, 3; verkocht gemiddeld 10,25 -> 11");
    auto* chart = Find<BarChart>("ChartAanvulHistorie");
    // Chart groups are the visit dates as day-month.
    EXPECT_EQ(chart->Groups(), (std::vector<QString>{"06-02", "13-02", "20-02", "27-02"}));
    ASSERT_EQ(chart->AllSeries().size(), 2u);
    EXPECT_EQ(chart->AllSeries()[0].values, (std::vector<int>{12, 10, 14, 12}));
    EXPECT_EQ(chart->AllSeries()[1].values, (std::vector<int>{2, 0, 2, 3}));

    // A suggested line is picked by scan as any other.
    form->close();
    // The picking form is shown on its own after the replenishment form closes.
    TFormVerzamelen picking;
    ShowActive(picking);
    TypeInto(picking.findChild<QLineEdit*>("EditScanGepakt"), "101");
    QTest::mouseClick(picking.findChild<QPushButton*>("ButtonGepaktOK"), Qt::LeftButton);
    EXPECT_EQ(OrderLines(OrderOfKind("aanvul")), Lines{"1|101|11"});
    EXPECT_EQ(OrderLines(backorder), Lines{"2|103|1"});
}

// A line "Voorstel" cut to the van's stock says so in its own row, in sight of anyone who
// reads the list, and still after the program started again.
TEST_F(FrmAanvullenTest, ALineCutToTheVansStockSaysSoInItsOwnRow) {
    AddHistoryVisit(direct, 12, "2024-02-27 10:00:00", 501, {{101, 12}, {103, 9}});
    // Only 4 of Cola, 103, are in stock, fewer than its suggestion, so its line gets the note
    // while Appelsap, with 50, gets none.
    Exec("insert into voorraad values(101,50),(103,4)");
    QTest::mouseClick(Find<QPushButton>("ButtonAanvulVoorstel"), Qt::LeftButton);
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(GridColumn("DBGridAanvulBestelling", 1), (Lines{"103", "101"}));
    // Column 3, Bus, carries the note.
    EXPECT_EQ(GridColumn("DBGridAanvulBestelling", 3), (Lines{"te weinig in de bus", ""}));
    auto* grid = Find<QTableView>("DBGridAanvulBestelling");
    // The right edge of the Bus column must lie inside the viewport, so the note is visible
    // without scrolling.
    EXPECT_LE(grid->columnViewportPosition(3) + grid->columnWidth(3), grid->viewport()->width()) << "all in sight";

    // The column must also fit the note's text plus an 8 pixel margin.
    EXPECT_LE(grid->fontMetrics().horizontalAdvance("te weinig in de bus") + 8, grid->columnWidth(3));

    form->close();
    form.reset();  // as after a restart
    // A brand-new form still shows the note, so it is read back from what was stored rather than
    // kept in the destroyed form.
    ShowForm();
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(GridColumn("DBGridAanvulBestelling", 3), (Lines{"te weinig in de bus", ""}));
}
