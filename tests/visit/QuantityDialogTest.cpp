#include "base/TextFile.h"
#include "support/TestDatabase.h"
#include "visit/QuantityDialog.h"

#include <gtest/gtest.h>

class QuantityDialogTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Exec("insert into bestelling values(17,325,now(),0,null,'aanvul',null)");
        Exec("insert into bestelregels values(17,3,4711,5),(17,4,4712,1)");
        Exec("insert into bestelserienrs values(17,3,4711,'L1'),(17,3,4711,'L2'),(17,4,4712,'K')");
        dm.CloseBestel();
        // The list is closed before its query changes and reopened after, so it holds only order
        // 17's lines.
        dm.DBsBestel.SetLine(7, "where bestelnummer=17");
        dm.OpenBestel();
        dm.cdsDBsBestelitems.Locate("linenummer", "3");
    }
    // Each row reads "line|quantity", for example "3|5", ordered by line number.
    std::vector<std::string> Lines() { return QueryRows("select linenummer,aantal from bestelregels order by 1"); }
    int BatchCodes() { return QueryInt("select count(*) from bestelserienrs where linenummer=3"); }
    // The dialog as the person uses it: the action runs while it is shown.
    void WhenShown(std::function<void()> action) { person.OnShow(Screen::NewAantal, std::move(action)); }
};

TEST_F(QuantityDialogTest, TerugChangesNothing) {
    // An action that never calls Confirm is the Terug path: Tag stays 0 and no row changes.
    WhenShown([] {});
    const TQuantityDialog dialog = EditLineQuantity(dm.cdsDBsBestelitems, " uit aanvul-bestelling");
    EXPECT_EQ(dialog.Tag, 0);
    EXPECT_EQ(dialog.title, "ZIVOSales // Nieuw aantal voor APN 4711 uit aanvul-bestelling");
    EXPECT_EQ(dialog.quantity, 5);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"3|5", "4|1"}));
}

TEST_F(QuantityDialogTest, ListsAddTensAndUnits) {
    TQuantityDialog dialog;
    dialog.PrepareQuantityDialog();
    dialog.quantity = 4;
    // Starting from 4, two tens give 24 and three units give 27, so both add to the current
    // quantity instead of replacing it.
    dialog.AddTens(2);
    dialog.AddUnits(3);
    EXPECT_EQ(dialog.quantity, 27);
}

TEST_F(QuantityDialogTest, OkWritesTheQuantityAndKeepsBatchCodes) {
    // Both runs edit the same line, so -2 overwrites 12; a negative quantity is stored as it is,
    // and only zero deletes.
    for (int quantity : {12, -2}) {
        WhenShown([this, quantity] {
            person.Shown<TQuantityDialog>().quantity = quantity;
            person.Shown<TQuantityDialog>().Confirm();
        });
        EXPECT_EQ(EditLineQuantity(dm.cdsDBsBestelitems, " uit aanvullijst").Tag, 1);
        EXPECT_EQ(Lines(), (std::vector<std::string>{"3|" + std::to_string(quantity), "4|1"}));
        EXPECT_EQ(BatchCodes(), 2);
    }
}

TEST_F(QuantityDialogTest, ZeroDeletesTheLineAndItsBatchCodes) {
    WhenShown([this] {
        person.Shown<TQuantityDialog>().quantity = 0;
        person.Shown<TQuantityDialog>().Confirm();
    });
    EditLineQuantity(dm.cdsDBsBestelitems, " uit aanvullijst");
    EXPECT_EQ(Lines(), std::vector<std::string>{"4|1"});
    EXPECT_EQ(BatchCodes(), 0);
    EXPECT_EQ(QueryInt("select count(*) from bestelserienrs"), 1);
}

TEST_F(QuantityDialogTest, DatabaseErrorIsReportedAndTagStillOne) {
    // With the table gone the update fails, which exercises the error path.
    Exec("drop table bestelregels");
    TQuantityDialog dialog;
    dialog.PrepareQuantityDialog();
    dialog.QuantityOrderNumber = "17";
    dialog.QuantityLineNumber = "3";
    dialog.quantity = 8;
    dialog.Confirm();
    // Tag is 1 even though the write failed.
    EXPECT_EQ(dialog.Tag, 1);
    const std::string message =
        "Probleem met update bestelregels set aantal=8\r\n where bestelnummer=17 and linenummer=3\r\n";
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: " + message});
    EXPECT_EQ(ReadFileBytes("log.txt"), message + "\r\n");
}

TEST_F(QuantityDialogTest, EmptyListOpensNoDialog) {
    dm.CloseBestel();
    dm.DBsBestel.SetLine(7, "where bestelnummer=-1");
    dm.OpenBestel();
    // With no current line no dialog is shown, so no events occur and Tag stays 0.
    EXPECT_EQ(EditLineQuantity(dm.cdsDBsBestelitems, " uit aanvullijst").Tag, 0);
    EXPECT_TRUE(person.events.empty());
}
