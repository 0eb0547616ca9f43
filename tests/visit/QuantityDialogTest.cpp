#include "visit/QuantityDialog.h"

#include "base/TextFile.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

class QuantityDialogTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Exec("insert into bestelling values(17,325,now(),0,null,'aanvul',null)");
        Exec("insert into bestelregels values(17,3,4711,5),(17,4,4712,1)");
        Exec("insert into bestelserienrs values(17,3,4711,'L1'),(17,3,4711,'L2'),(17,4,4712,'K')");
        dm.CloseBestel();
        dm.DBsBestel.SetLine(7, "where bestelnummer=17");
        dm.OpenBestel();
        dm.cdsDBsBestelitems.Locate("linenummer", "3");
    }
    std::vector<std::string> Lines() { return QueryRows("select linenummer,aantal from bestelregels order by 1"); }
    int BatchCodes() { return QueryInt("select count(*) from bestelserienrs where linenummer=3"); }
    // The dialog as the person uses it: the action runs while it is shown.
    void WhenShown(std::function<void()> action) { person.OnShow(Screen::NewAantal, std::move(action)); }
};

TEST_F(QuantityDialogTest, TerugChangesNothing) {
    WhenShown([] {});
    EXPECT_EQ(EditLineQuantity(dm.cdsDBsBestelitems, " uit aanvul-bestelling"), 0);
    EXPECT_EQ(QuantityDialog.title, "ZIVOSales // Nieuw aantal voor APN 4711 uit aanvul-bestelling");
    EXPECT_EQ(QuantityDialog.quantity, 5);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"3|5", "4|1"}));
}

TEST_F(QuantityDialogTest, ListsAddTensAndUnits) {
    QuantityDialog.PrepareQuantityDialog();
    QuantityDialog.quantity = 4;
    QuantityDialog.AddTens(2);
    QuantityDialog.AddUnits(3);
    EXPECT_EQ(QuantityDialog.quantity, 27);
}

TEST_F(QuantityDialogTest, OkWritesTheQuantityAndKeepsBatchCodes) {
    for (int quantity : {12, -2}) {
        WhenShown([quantity] {
            QuantityDialog.quantity = quantity;
            QuantityDialog.Confirm();
        });
        EXPECT_EQ(EditLineQuantity(dm.cdsDBsBestelitems, " uit aanvullijst"), 1);
        EXPECT_EQ(Lines(), (std::vector<std::string>{"3|" + std::to_string(quantity), "4|1"}));
        EXPECT_EQ(BatchCodes(), 2);
    }
}

TEST_F(QuantityDialogTest, ZeroDeletesTheLineAndItsBatchCodes) {
    WhenShown([] {
        QuantityDialog.quantity = 0;
        QuantityDialog.Confirm();
    });
    EditLineQuantity(dm.cdsDBsBestelitems, " uit aanvullijst");
    EXPECT_EQ(Lines(), std::vector<std::string>{"4|1"});
    EXPECT_EQ(BatchCodes(), 0);
    EXPECT_EQ(QueryInt("select count(*) from bestelserienrs"), 1);
}

TEST_F(QuantityDialogTest, DatabaseErrorIsReportedAndTagStillOne) {
    Exec("drop table bestelregels");
    QuantityDialog.PrepareQuantityDialog();
    QuantityDialog.QuantityOrderNumber = "17";
    QuantityDialog.QuantityLineNumber = "3";
    QuantityDialog.quantity = 8;
    QuantityDialog.Confirm();
    EXPECT_EQ(QuantityDialog.Tag, 1);
    const std::string message =
        "Probleem met update bestelregels set aantal=8\r\n where bestelnummer=17 and linenummer=3\r\n";
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: " + message});
    EXPECT_EQ(ReadFileBytes("log.txt"), message + "\r\n");
}

TEST_F(QuantityDialogTest, EmptyListOpensNoDialog) {
    dm.CloseBestel();
    dm.DBsBestel.SetLine(7, "where bestelnummer=-1");
    dm.OpenBestel();
    EXPECT_EQ(EditLineQuantity(dm.cdsDBsBestelitems, " uit aanvullijst"), 0);
    EXPECT_TRUE(person.events.empty());
}
