/*
 * Tests the order overview form TFormBesteloverzicht for customer 325. It checks the layout and
 * grid columns, which orders and lines are listed, the "Alle klanten" switch, and discarding
 * orders with Weggooien. SetUp fixes the clock and adds two customers and one article. It also
 * adds four orders of different kinds for 325, one aanvul order for 17 and a single line on order
 * 4, then shows a new form. Rows reads a grid as "|"-joined cells so whole rows can be compared.
 */
#include "base/Clock.h"
#include "context/Selection.h"
#include "support/FormChecks.h"
#include "support/TestDatabase.h"
#include "visit/FrmBesteloverzicht.h"
#include "visit/OrderOverview.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

class FrmBesteloverzichtTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        SetFixedClock(LocalTime{2024, 3, 5, 10, 0, 0});
        Exec(
            "insert into klantlijst (klantnummer,achternaam,straatnaam,huisnummer,plaats) values"
            "(325,'Jansen','Dorpsstraat','12','Utrecht'),(17,'Visser','Markt','3','Rotterdam')");
        Exec("insert into assortiment (APN,omschrijving,cat,subcat) values (4711,'Pindakaas 350g','Brood','Beleg')");
        Exec(
            "insert into bestelling values(1,325,now(),0,null,'destroy',null),(2,325,now(),0,null,'restock',null),"
            "(3,325,now(),0,null,'backorder',null),(4,325,now(),0,null,'aanvul',null),(6,17,now(),0,null,'aanvul',"
            "null)");
        // Only order 4 has a line: 3 of APN 4711.
        Exec("insert into bestelregels values(4,1,4711,3)");
        // Set directly so the form opens on customer 325 without going through the customer list.
        SelectedCustomer = 325;
        SelectedCustomerText = "325, Jansen, Dorpsstraat 12, Utrecht";
        form = std::make_unique<TFormBesteloverzicht>();
        form->show();
    }
    void TearDown() override {
        form.reset();
        StoreTest::TearDown();
    }
    template <typename T>
    T* Find(const char* name) {
        T* widget = form->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Finds a button in the group by its caption; reports a test failure and returns nullptr when
    // no caption matches.
    QRadioButton* Radio(const char* caption) {
        for (QRadioButton* radio : Find<QGroupBox>("RadioGroupWelkeLeeggooien")->findChildren<QRadioButton*>())
            if (radio->text() == caption) return radio;
        ADD_FAILURE() << "no radio button " << caption;
        return nullptr;
    }
    // The grid's rows as a person reads them, cells joined with "|".
    std::vector<std::string> Rows(const char* grid) {
        QAbstractItemModel* model = Find<QTableView>(grid)->model();
        std::vector<std::string> rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            // Cells are read through the model's display data, as shown on screen.
            for (int c = 0; c < model->columnCount(); ++c) cells << model->index(r, c).data().toString();
            rows.push_back(cells.join("|").toStdString());
        }
        return rows;
    }
    std::unique_ptr<TFormBesteloverzicht> form;
};

TEST_F(FrmBesteloverzichtTest, LayoutAsDesigned) {
    EXPECT_EQ(form->objectName(), "FormBesteloverzicht");
    EXPECT_EQ(form->size(), QSize(934, 612));
    EXPECT_EQ(form->pos(), QPoint(0, 0));
    EXPECT_EQ(form->font().pixelSize(), 25);
    ExpectPlaced(*form, {
                            {"PanelBesteloverzichtInfo", "", {0, 0, 934, 120}},
                            {"RadioGroupWelkeLeeggooien", "Weg te gooien bestellingen", {8, 9, 329, 105}},
                            {"ButtonOpnieuw", "Weggooien", {368, 14, 144, 100}},
                            {"CheckBoxInzienAlleKlanten", "Alle klanten", {584, 16, 153, 33}},
                            {"ButtonBesteloverzichtSluiten", "Terug", {800, 14, 120, 100}},
                            {"PanelBestelgrids", "", {0, 120, 934, 492}},
                            {"DBGridBesteloverzichtlijst", "", {0, 0, 265, 492}},
                            {"DBGridBesteloverzichtItems", "", {268, 0, 666, 492}},
                        });
    EXPECT_NE(Find<QSplitter>("SplitterBesteloverzicht"), nullptr);
    EXPECT_TRUE(Radio("Geselecteerde")->isChecked());
    EXPECT_FALSE(Radio("Allemaal")->isChecked());

    const struct {
        const char* grid;
        std::vector<std::pair<QString, int>> columns;
    } grids[] = {
        {"DBGridBesteloverzichtlijst", {{"Klant", 60}, {"Soort", 100}, {"Refnr", 65}}},
        {"DBGridBesteloverzichtItems", {{"Aantal", 100}, {"APN", 100}, {"Product", 425}}},
    };
    for (const auto& g : grids) {
        QTableView* grid = Find<QTableView>(g.grid);
        // An ASSERT here stops the test before g.columns is indexed past its end when the counts
        // differ.
        ASSERT_EQ(grid->model()->columnCount(), static_cast<int>(g.columns.size()));
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            EXPECT_EQ(grid->model()->headerData(c, Qt::Horizontal), g.columns[c].first) << g.grid;
            EXPECT_EQ(grid->columnWidth(c), g.columns[c].second) << g.grid;
        }
        EXPECT_EQ(grid->horizontalHeader()->font().pixelSize(), 25);
        EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
}

TEST_F(FrmBesteloverzichtTest, ShowsTheCustomersOrdersAndTheTouchedOrdersLines) {
    EXPECT_EQ(form->windowTitle(), "ZIVOSales // Besteloverzicht - 325, Jansen, Dorpsstraat 12, Utrecht");
    // Orders are listed by kind in alphabetical order, not by number. The first row, order 4, is
    // current, so its line shows.
    EXPECT_EQ(Rows("DBGridBesteloverzichtlijst"),
              (std::vector<std::string>{"325|aanvul|4", "325|backorder|3", "325|destroy|1", "325|restock|2"}));
    EXPECT_EQ(Rows("DBGridBesteloverzichtItems"), std::vector<std::string>{"3|4711|Pindakaas 350g"});
    // Row 1 is backorder 3, which has no lines, so the items grid empties.
    Find<QTableView>("DBGridBesteloverzichtlijst")->selectRow(1);
    EXPECT_TRUE(Rows("DBGridBesteloverzichtItems").empty());

    QTest::mouseClick(Find<QCheckBox>("CheckBoxInzienAlleKlanten"), Qt::LeftButton);
    // All customers adds order 6 of customer 17, making five rows.
    EXPECT_EQ(Rows("DBGridBesteloverzichtlijst").size(), 5u);
    QTest::mouseClick(Find<QPushButton>("ButtonBesteloverzichtSluiten"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // After closing, the shared dataset holds only customer 325's four orders again.
    EXPECT_EQ(dm.cdsDBsBestel.RecordCount(), 4);

    form->show();
    // Reopening clears the check box and returns to the open customer's orders.
    EXPECT_FALSE(Find<QCheckBox>("CheckBoxInzienAlleKlanten")->isChecked());
    EXPECT_EQ(Rows("DBGridBesteloverzichtlijst").size(), 4u);
}

TEST_F(FrmBesteloverzichtTest, WeggooienAsksForTheTouchedRowAndTheChoiceStays) {
    QTest::mouseClick(Find<QCheckBox>("CheckBoxInzienAlleKlanten"), Qt::LeftButton);
    const std::vector<std::string> rows = Rows("DBGridBesteloverzichtlijst");
    // The row is found by its content instead of assuming its position in the all-customers list.
    const auto row17 = std::find(rows.begin(), rows.end(), "17|aanvul|6") - rows.begin();
    Find<QTableView>("DBGridBesteloverzichtlijst")->selectRow(static_cast<int>(row17));
    QTest::mouseClick(Radio("Allemaal"), Qt::LeftButton, {}, QPoint(20, 17));  // on its caption
    // Queues a Yes for the confirmation question Weggooien asks.
    person.Answers({Answer::Yes});
    QTest::mouseClick(Find<QPushButton>("ButtonOpnieuw"), Qt::LeftButton);

    ASSERT_FALSE(person.events.empty());
    // The question names customer 17 of the touched row, not the open customer 325, because
    // Allemaal was chosen.
    EXPECT_EQ(person.events[0], "ask: Doorgaan met weggooien van alle bestellingen van klant 17?");
    EXPECT_EQ(QueryInt("select count(*) from bestelling where klantnummer=17"), 0);
    EXPECT_EQ(Rows("DBGridBesteloverzichtlijst").size(), 4u);  // what resuming the open customer left

    form->close();
    form->show();
    // The radio choice survives closing and showing again.
    EXPECT_TRUE(Radio("Allemaal")->isChecked());
}
