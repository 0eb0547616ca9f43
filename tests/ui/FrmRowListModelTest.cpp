/*
 * Tests for binding grids to the data module's datasets, for key handlers and for SpinEdit.
 * BindGrid gives a QTableView a model over a dataset with the given headers, widths and header
 * font size. Selecting a grid row moves the dataset, the lines grid follows the current order, and
 * moving or closing the dataset changes the grid.
 */
#include "support/TestDatabase.h"
#include "ui/Handlers.h"
#include "ui/RowListModel.h"
#include "ui/SpinEdit.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

class GridBindingTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Order 1 has one line and order 2 has two, so the lines grid shows 1 row at first and 2
        // after moving to order 2.
        Exec("insert into bestelling values(1,12,now(),0,null,'aanvul',null),(2,12,now(),0,null,'backorder',null)");
        Exec("insert into bestelregels values(1,1,100,3),(2,1,200,4),(2,2,201,5)");
        dm.DBsBestel.SetLine(7, "where klantnummer= 12 and status= 0");
        dm.OpenBestel();
        orders.resize(300, 200);
        lines.resize(300, 200);
        // Each column is field, header, width in pixels; the last argument is the header font's
        // pixel size.
        BindGrid(&orders, dm.cdsDBsBestel, {{"levorderref", "Soort", 100}, {"bestelnummer", "Refnr", 65}}, 25);
        BindGrid(&lines, dm.cdsDBsBestelitems, {{"apn", "APN", 100}, {"aantal", "Aantal", 75}}, 25);
    }
    QString Cell(QTableView& grid, int row, int column) { return grid.model()->index(row, column).data().toString(); }
    QTableView orders;
    QTableView lines;
};

TEST_F(GridBindingTest, ShowsTheColumnTable) {
    EXPECT_EQ(orders.model()->rowCount(), 2);
    EXPECT_EQ(orders.model()->headerData(0, Qt::Horizontal).toString(), "Soort");
    EXPECT_EQ(orders.columnWidth(0), 100);
    EXPECT_EQ(orders.columnWidth(1), 65);
    EXPECT_EQ(Cell(orders, 1, 0), "backorder");
    EXPECT_EQ(orders.horizontalHeader()->font().pixelSize(), 25);
}

TEST_F(GridBindingTest, TouchingARowMovesTheListAndItsDetailsFollow) {
    EXPECT_EQ(lines.model()->rowCount(), 1);
    orders.selectRow(1);
    // Grid row 1 and RecNo 1 name the same record, the second order.
    EXPECT_EQ(dm.cdsDBsBestel.RecNo(), 1);
    ASSERT_EQ(lines.model()->rowCount(), 2);
    EXPECT_EQ(Cell(lines, 1, 0), "201");
}

TEST_F(GridBindingTest, MovingTheListSelectsTheRow) {
    dm.cdsDBsBestel.Locate("levorderref", "backorder");
    EXPECT_EQ(orders.currentIndex().row(), 1);
    // Closing the dataset empties the grid instead of keeping its old rows.
    dm.CloseBestel();
    EXPECT_EQ(orders.model()->rowCount(), 0);
}

TEST(Handlers, EnterInAFieldRunsItsHandlerAndAnErrorEndsOnlyThatHandler) {
    FakePerson person;
    QLineEdit edit;
    SpinEdit spin;
    int runs = 0;
    OnKeyDown(&edit, Qt::Key_Return, [&] {
        ++runs;
        // The error reaches the person as "error: mislukt" and ends only this handler; the spin
        // handler still adds 10, so runs ends at 1 + 10 = 11.
        throw std::runtime_error("mislukt");
    });
    OnKeyUp(&spin, Qt::Key_Return, [&] { runs += 10; });
    QTest::keyClick(&edit, Qt::Key_A);
    QTest::keyClick(&edit, Qt::Key_Return);
    // Key_Enter here still runs the handler registered for Key_Return.
    QTest::keyClick(&spin, Qt::Key_Enter);
    EXPECT_EQ(runs, 11);
    EXPECT_EQ(edit.text(), "a");
    EXPECT_EQ(person.events, std::vector<std::string>{"error: mislukt"});
}

TEST(SpinEditTest, TextThatIsNotAWholeNumberCountsAsZero) {
    SpinEdit spin;
    spin.SetWholeValue(-1);
    EXPECT_EQ(spin.WholeValue(), -1);
    // Empty text is not a whole number, so WholeValue gives 0 rather than the earlier -1.
    spin.findChild<QLineEdit*>()->clear();
    EXPECT_EQ(spin.WholeValue(), 0);
}
