/*
 * Tests the customer list screen TFormKlantlijst. It covers the layout, column headers and widths,
 * tab order, and that opening lists everyone and ends the selection. It also covers searching with
 * Enter or Zoek, and selecting the touched customer by OK, double click or Enter in the grid.
 * SetUp adds four customers and builds the form without showing it, so each test decides when to
 * show it. The helpers click buttons by name and find the centre of a row's Naam cell for mouse
 * clicks.
 */
#include "context/Selection.h"
#include "support/FormChecks.h"
#include "support/TestDatabase.h"
#include "visit/FrmKlantlijst.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class CustomerListScreenTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Exec(
            "insert into klantlijst (klantnummer,achternaam,straatnaam,huisnummer,plaats) values"
            "(325,'Jansen','Dorpsstraat','12','Utrecht'),(40,'Amsterdam Bakkerij','Kade','1','Amsterdam'),"
            "(41,'Visser','Markt','3','Rotterdam'),(42,'Bakker','Plein','9','Zwolle')");
        form = std::make_unique<TFormKlantlijst>();
        search = form->findChild<QLineEdit*>("EditZoekKlantnaam");
        grid = form->findChild<QTableView*>("DBGridKlantlijst");
    }
    void Click(const char* name) { form->findChild<QPushButton*>(name)->click(); }
    int Rows() { return grid->model()->rowCount(); }
    std::string Title() { return form->windowTitle().toStdString(); }
    // Column 1 is Naam, per the header list below.
    QPoint RowCentre(int row) { return grid->visualRect(grid->model()->index(row, 1)).center(); }

    std::unique_ptr<TFormKlantlijst> form;
    QLineEdit* search = nullptr;
    QTableView* grid = nullptr;
};

TEST_F(CustomerListScreenTest, LayoutAsBuilt) {
    EXPECT_EQ(Title(), "ZIVO // Klantenlijst");
    EXPECT_EQ(form->size(), QSize(934, 562));
    EXPECT_EQ(form->font().pixelSize(), 20);
    ExpectPlaced(
        *form,
        {{"PanelKlantlijst", "", {0, 0, 934, 562}},
         {"LabelZoekKlantnaam", "Zoek op naam start met <enter>, dubbelklik of OK selecteert", {24, 13, 549, 24}},
         {"EditZoekKlantnaam", "", {24, 65, 313, 32}},
         {"ButtonZoekKlant", "Zoek", {352, 56, 120, 50}},
         {"ButtonSetKlant", "OK", {648, 13, 120, 100}},
         {"ButtonKlantlijstSluiten", "Terug", {797, 13, 120, 100}},
         {"DBGridKlantlijst", "", {0, 136, 934, 426}}});
    const std::vector<std::pair<QString, int>> columns = {
        {"Nr", 75},      {"Naam", 250},   {"Plaats", 200},   {"Contact", 200}, {"Adresinfo", 250},
        {"Straat", 200}, {"Huisnr", 100}, {"Postcode", 150}, {"Land", 150},    {"Tel", 150},
        {"Tel", 150},    {"Fax", 150},    {"Email", 250}};
    ASSERT_EQ(grid->model()->columnCount(), static_cast<int>(columns.size()));
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        EXPECT_EQ(grid->model()->headerData(c, Qt::Horizontal), columns[c].first);
        EXPECT_EQ(grid->columnWidth(c), columns[c].second);
    }
    EXPECT_EQ(grid->horizontalHeader()->font().pixelSize(), 20);
    // Tab from the search field goes to the grid, OK and Terug, with Zoek last.
    EXPECT_EQ(TabOrder(*form, "EditZoekKlantnaam"),
              (std::vector<std::string>{"EditZoekKlantnaam", "DBGridKlantlijst", "ButtonSetKlant",
                                        "ButtonKlantlijstSluiten", "ButtonZoekKlant"}));
}

TEST_F(CustomerListScreenTest, OpeningListsEveryCustomerAndEndsTheSelection) {
    // Set before showing to prove that opening resets it to -1.
    SelectedCustomer = 41;
    form->show();
    EXPECT_EQ(Rows(), 4);
    // Customers are ordered by name, so Amsterdam Bakkerij comes first.
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "Amsterdam Bakkerij");
    EXPECT_EQ(SelectedCustomer, -1);
    // Opening also updates the main menu's title.
    EXPECT_EQ(WindowTitles.mainMenu, "ZIVO // Sales - geen klant geselecteerd");
    EXPECT_TRUE(HoldsFocus(*form, search));
}

TEST_F(CustomerListScreenTest, EnterInTheSearchFieldOrZoekSearches) {
    form->show();
    QTest::keyClicks(search, "dam");
    QTest::keyClick(search, Qt::Key_Return);
    // "dam" matches Amsterdam Bakkerij and Visser of Rotterdam, so the search covers place as well
    // as name.
    EXPECT_EQ(Rows(), 2);
    search->setText("Zwolle");
    Click("ButtonZoekKlant");
    ASSERT_EQ(Rows(), 1);
    // Zwolle is Bakker's place, customer 42.
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "42");
}

TEST_F(CustomerListScreenTest, OkDoubleClickAndEnterSelectTheTouchedCustomerAndClose) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"OK", [&] { Click("ButtonSetKlant"); }},
        {"double click",
         [&] {
             // The first click makes row 2 current; the double click then selects it.
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, RowCentre(2));
             QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, RowCentre(2));
         }},
        {"Enter in the grid", [&] { QTest::keyClick(grid, Qt::Key_Return); }},
    };
    for (const auto& [name, select] : ways) {
        SCOPED_TRACE(name);
        // Clears orders so each way starts from none and the count below is the four orders that
        // selecting creates.
        Exec("delete from bestelling");
        form->show();
        search->setText("a");  // every customer has an "a" in name or place
        Click("ButtonZoekKlant");
        grid->selectRow(2);  // Jansen, after Amsterdam Bakkerij and Bakker
        select();
        EXPECT_EQ(SelectedCustomer, 325);
        EXPECT_FALSE(form->isVisible());
        // The title gains the selected customer's text.
        EXPECT_EQ(Title(), "ZIVO // Klantenlijst - 325, Jansen, Dorpsstraat 12, Utrecht");
        EXPECT_EQ(search->text(), "");
        EXPECT_EQ(QueryInt("select count(*) from bestelling where klantnummer=325"), 4);
    }
}

TEST_F(CustomerListScreenTest, SelectingOnAnEmptyListDoesNothingAndTheScreenStays) {
    form->show();
    search->setText("niemand");
    Click("ButtonZoekKlant");
    ASSERT_EQ(Rows(), 0);
    // Both OK and Enter are tried on the empty grid.
    Click("ButtonSetKlant");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(SelectedCustomer, -1);
    EXPECT_EQ(QueryInt("select count(*) from bestelling"), 0);
    // Nothing was asked of or shown to the person.
    EXPECT_TRUE(person.events.empty());
}

TEST_F(CustomerListScreenTest, TerugLeavesNoCustomerSelectedButKeepsItsText) {
    SelectedCustomer = 325;
    SelectedCustomerText = "325, Jansen, Dorpsstraat 12, Utrecht";
    form->show();
    search->setText("Visser");
    Click("ButtonKlantlijstSluiten");
    EXPECT_FALSE(form->isVisible());
    // Terug ends the selection but keeps its text, and clears the search field.
    EXPECT_EQ(SelectedCustomer, -1);
    EXPECT_EQ(SelectedCustomerText, "325, Jansen, Dorpsstraat 12, Utrecht");
    EXPECT_EQ(search->text(), "");
}
