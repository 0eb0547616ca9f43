/*
 * Tests for the shelf check screen, where codes scanned for a selected customer are booked as
 * lines on that customer's open destroy order or restock order. The fixture fills the store,
 * selects customer 325 and shows the screen. The helpers then drive it the way a user does: fill
 * in a quantity and a code, then trigger the scan of one side. Each test checks the results
 * against the order lines in the database, the rows the two grids show, the messages gathered in
 * person.events, the log file and the visit's scan counts.
 */
#include "base/TextFile.h"
#include "context/Selection.h"
#include "support/TestDatabase.h"
#include "visit/CustomerSelection.h"
#include "visit/QuantityDialog.h"
#include "visit/ShelfCheck.h"
#include "visit/VisitTest.h"

#include <gtest/gtest.h>

using Rows = std::vector<std::string>;

class ShelfCheckTest : public StoreTest {
protected:
    // The customer and articles must be in the store before the search and selection, and FormShow
    // comes last so that it opens the orders of the customer just selected. Articles 300 and 301
    // share one EAN, and article 400 has a sixteen-character code; the tests rely on both.
    void SetUp() override {
        StoreTest::SetUp();
        Exec(
            "insert into klantlijst (klantnummer,achternaam,straatnaam,huisnummer,plaats) values"
            "(325,'Jansen','Dorpsstraat','12','Utrecht')");
        Exec(
            "insert into assortiment (APN,omschrijving,cat,subcat,ean) values"
            "(100,'Cola','Drank','Fris','8710000000001'),(200,'Chips','Snack','Zout','8710000000002'),"
            "(300,'Tweeling A','Snack','Zoet','8710000000009'),(301,'Tweeling B','Snack','Zoet','8710000000009'),"
            "(400,'Lange code','Snack','Zoet','1234567890123456')");
        // With a single customer in klantlijst, the empty search leaves 325 as the only customer
        // the selection can take.
        SearchCustomers("");
        ASSERT_TRUE(SelectCustomer());  // orders 1 destroy, 2 restock, 3 backorder, 4 aanvul
        shelf.FormShow();
    }

    // The quantity is set before the code field because the scan handler reads it when it books. A
    // booked scan clears the field and sets the quantity back to 1. A scan that books nothing
    // leaves both as they were, so the user can correct them.
    void Scan(ShelfSide side, const std::string& code, int quantity = 1) {
        shelf.quantity = quantity;
        if (side == ShelfSide::ReturnAndDestroy) {
            shelf.scanReturnAndDestroy = code;
            shelf.ScanReturnAndDestroy();
        } else {
            shelf.scanRestock = code;
            shelf.ScanRestock();
        }
    }
    // "linenummer|APN|aantal" of the lines of the customer's order of this kind.
    Rows Lines(const std::string& kind) {
        // The lines are ordered by column 1, the line number, so a comparison also checks which
        // line each article got.
        return QueryRows(
            "select r.linenummer,r.APN,r.aantal from bestelregels r join bestelling b"
            " on b.bestelnummer=r.bestelnummer where b.levorderref='" +
            kind + "' order by 1");
    }
    // What a grid shows: "apn|aantal|omschr" of each row of the list.
    static Rows Grid(const RowList& list) {
        // The field index is looked up by name for each row, so the result does not depend on the
        // order of the list's columns.
        Rows rows;
        const RowData& data = list.Data();
        for (size_t r = 0; r < data.RowCount(); ++r) {
            rows.push_back(std::string(data.Text(r, data.FieldIndex("apn"))) + "|" +
                           std::string(data.Text(r, data.FieldIndex("aantal"))) + "|" +
                           std::string(data.Text(r, data.FieldIndex("omschr"))));
        }
        return rows;
    }

    // The one screen under test: it is shown in SetUp and shared by every scan of a test.
    TShelfCheck shelf;
};

constexpr ShelfSide kDestroy = ShelfSide::ReturnAndDestroy;
constexpr ShelfSide kRestock = ShelfSide::Restock;

TEST_F(ShelfCheckTest, ShowSetsTheTitleAndShowsBothOrders) {
    // The title joins customer number, surname, street with house number, and place. cdsDBsBestel
    // holds only the restock order, while the destroy order sits in cdsDBsDestroy. Focus starts on
    // the destroy side.
    EXPECT_EQ(shelf.title, "ZIVOSales // Schapcontrole - 325, Jansen, Dorpsstraat 12, Utrecht");
    EXPECT_EQ(dm.cdsDBsDestroy.AsString("levorderref"), "destroy");
    EXPECT_EQ(dm.cdsDBsBestel.RecordCount(), 1);
    EXPECT_EQ(dm.cdsDBsBestel.AsString("levorderref"), "restock");
    EXPECT_EQ(shelf.focus, kDestroy);
}

struct ScanStep {
    ShelfSide side;
    std::string code;
    int quantity;
};
// Expected lines are given per order as "linenummer|APN|aantal"; an empty list means that order
// has no lines.
struct ScanCase {
    const char* name;
    std::vector<ScanStep> steps;
    Rows destroyLines;
    Rows restockLines;
};

TEST_F(ShelfCheckTest, ScansMakeOneLinePerArticlePerOrder) {
    const std::vector<ScanCase> cases = {
        {"first scan makes line 1", {{kDestroy, "8710000000001", 1}}, {"1|100|1"}, {}},
        {"same code twice raises the line",
         {{kRestock, "8710000000001", 1}, {kRestock, "8710000000001", 1}},
         {},
         {"1|100|2"}},
        {"same article on both sides",
         {{kDestroy, "8710000000001", 1}, {kRestock, "8710000000001", 1}},
         {"1|100|1"},
         {"1|100|1"}},
        {"entered quantity, then more",
         {{kDestroy, "8710000000002", 5}, {kDestroy, "8710000000002", 5}},
         {"1|200|10"},
         {}},
        {"next article gets the next line",
         {{kRestock, "8710000000002", 1}, {kRestock, "8710000000001", 3}},
         {},
         {"1|200|1", "2|100|3"}},
        {"sixteen-character code", {{kRestock, "1234567890123456", 1}}, {}, {"1|400|1"}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from no lines, and both lists are reopened so that no grid still shows
        // rows left by the previous case.
        Exec("delete from bestelregels");
        dm.ReopenBestelitems();
        dm.ReopenDestroyIt();
        for (const ScanStep& step : c.steps) {
            Scan(step.side, step.code, step.quantity);
            EXPECT_EQ(step.side == kDestroy ? shelf.scanReturnAndDestroy : shelf.scanRestock, "");
            EXPECT_EQ(shelf.quantity, 1);
            EXPECT_EQ(shelf.focus, step.side);
        }
        EXPECT_EQ(Lines("destroy"), c.destroyLines);
        EXPECT_EQ(Lines("restock"), c.restockLines);
        // Each booked line appears as exactly one grid row.
        EXPECT_EQ(Grid(dm.cdsDBsDestroyIt).size(), c.destroyLines.size());
        EXPECT_EQ(Grid(dm.cdsDBsBestelitems).size(), c.restockLines.size());
        EXPECT_FALSE(dm.cdsDBsAPNinfo.Active());
    }
    // No case, not even a repeated scan, shows a message.
    EXPECT_TRUE(person.events.empty());
}

TEST_F(ShelfCheckTest, GridsShowTheNewLineWithItsArticle) {
    // The grid row takes its description from assortiment, so the scanned code is resolved to the
    // article and joined with it.
    Scan(kDestroy, "8710000000001");
    Scan(kRestock, "8710000000002", 4);
    EXPECT_EQ(Grid(dm.cdsDBsDestroyIt), Rows{"100|1|Cola"});
    EXPECT_EQ(Grid(dm.cdsDBsBestelitems), Rows{"200|4|Chips"});
}

TEST_F(ShelfCheckTest, CodeThatMatchesNoSingleArticleChangesNothing) {
    // The empty field counts as no match here because no article in the fixture has an empty EAN.
    // The quoted code shows that the text goes into the lookup without matching any article.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"unknown", "999"},
        {"shared by two articles", "8710000000009"},
        {"longer than an EAN can be", "12345678901234567"},
        {"empty field", ""},
        {"quote in the code", "' or ''='"},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        for (ShelfSide side : {kDestroy, kRestock}) {
            Scan(side, code, 5);
            // Field and quantity stay as entered, 5, on both sides, and nothing reaches
            // bestelregels or the messages.
            EXPECT_EQ(side == kDestroy ? shelf.scanReturnAndDestroy : shelf.scanRestock, code);
            EXPECT_EQ(shelf.quantity, 5);
        }
    }
    EXPECT_EQ(QueryInt("select count(*) from bestelregels"), 0);
    EXPECT_TRUE(person.events.empty());
}

TEST_F(ShelfCheckTest, ACodeWithAControlCharacterIsRefusedWithAMessage) {
    // \x1D has character code 29, which the message names. Both sides refuse it, so two messages
    // appear, and the field keeps the code as scanned.
    for (ShelfSide side : {kDestroy, kRestock}) Scan(side, "8710000000001\x1D");
    const std::string refusal = "inform: De gescande code bevat een stuurteken (tekencode 29) en wordt niet gebruikt.";
    EXPECT_EQ(person.events, (Rows{refusal, refusal}));
    EXPECT_EQ(shelf.scanRestock, "8710000000001\x1D");
    EXPECT_EQ(QueryInt("select count(*) from bestelregels"), 0);
}

TEST_F(ShelfCheckTest, EmptyCodeRecordsTheOneArticleWithAnEmptyEan) {
    // Unlike the empty field case earlier, here exactly one article has an empty EAN, so Enter on
    // an empty field books it.
    Exec("insert into assortiment (APN,omschrijving,ean) values(500,'Zonder code','')");
    Scan(kRestock, "");
    EXPECT_EQ(Lines("restock"), Rows{"1|500|1"});
}

TEST_F(ShelfCheckTest, QuantityBelowOneBecomesOneWithAMessage) {
    const std::vector<std::pair<int, Rows>> cases = {
        {0, {"inform: Het aantal moet minimaal 1 zijn."}},
        {-3, {"inform: Het aantal moet minimaal 1 zijn."}},
        {1, {}},
        {7, {}},
    };
    // Below 1 the quantity becomes 1 and one message is shown. From 1 upward it is kept and
    // nothing is shown, which std::max(entered, 1) expresses for all four cases.
    for (const auto& [entered, events] : cases) {
        SCOPED_TRACE(entered);
        person.events.clear();
        shelf.quantity = entered;
        shelf.CheckQuantity();
        EXPECT_EQ(shelf.quantity, std::max(entered, 1));
        EXPECT_EQ(person.events, events);
    }
}

TEST_F(ShelfCheckTest, FailingStatementIsShownAndLoggedAndTheScanGoesOn) {
    Scan(kRestock, "8710000000001");
    Exec(
        "create trigger weiger_insert before insert on bestelregels for each row"
        " signal sqlstate '45000' set message_text='geweigerd'");
    Exec(
        "create trigger weiger_update before update on bestelregels for each row"
        " signal sqlstate '45000' set message_text='geweigerd'");
    // A new article tries an insert with the next line number, 2. A known one tries an update that
    // raises its existing line. Both are refused, and each shows the failing statement.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"8710000000002", "Probleem met insert into bestelregels values(2,2,200,1)\r\n"},
        {"8710000000001",
         "Probleem met update bestelregels set aantal=aantal+1\r\n where bestelnummer=2 and apn=100\r\n"},
    };
    std::string log;
    for (const auto& [code, message] : cases) {
        SCOPED_TRACE(code);
        person.events.clear();
        Scan(kRestock, code, 1);
        EXPECT_EQ(person.events, Rows{"inform: " + message});
        // log.txt keeps growing across cases; each message is written with one extra CRLF after
        // it.
        log += message + "\r\n";
        EXPECT_EQ(ReadFileBytes("log.txt"), log);
        // Even a refused scan clears the field, and the grid still shows only the first line.
        EXPECT_EQ(shelf.scanRestock, "");
        EXPECT_EQ(Grid(dm.cdsDBsBestelitems), Rows{"100|1|Cola"});
    }
}

TEST_F(ShelfCheckTest, FailingReadOfTheLineNumberEndsTheScan) {
    // With the table gone, reading the next line number fails. RunGuarded returning false shows
    // the failure leaves the scan as an error rather than as an inform. The code stays in the
    // field.
    Exec("drop table bestelregels");
    EXPECT_FALSE(RunGuarded([&] { Scan(kDestroy, "8710000000001"); }));
    ASSERT_EQ(person.events.size(), 1u);
    EXPECT_EQ(person.events[0].rfind("error: ", 0), 0u);
    EXPECT_EQ(shelf.scanReturnAndDestroy, "8710000000001");
}

TEST_F(ShelfCheckTest, WijzigOpensTheDialogOnTheSelectedLine) {
    Scan(kDestroy, "8710000000001", 3);
    Scan(kRestock, "8710000000002", 4);
    struct Case {
        ShelfSide side;
        std::string title;
        int shownQuantity;
        const char* kind;
        Rows gridAfter;
    };
    // The dialog title names the APN and the order kind. The dialog opens with the line's current
    // quantity, 3 or 4, and confirming 9 shows 9 in that side's grid.
    const std::vector<Case> cases = {
        {kDestroy, "ZIVOSales // Nieuw aantal voor APN 100 uit bestelling destroy", 3, "destroy", {"100|9|Cola"}},
        {kRestock, "ZIVOSales // Nieuw aantal voor APN 200 uit bestelling restock", 4, "restock", {"200|9|Chips"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string title;
        int shown = 0;
        // The handler is registered before EditQuantity because the dialog is shown during that
        // call and must be answered there.
        person.OnShow(Screen::NewAantal, [&] {
            title = person.Shown<TQuantityDialog>().title;
            shown = person.Shown<TQuantityDialog>().quantity;
            person.Shown<TQuantityDialog>().quantity = 9;
            person.Shown<TQuantityDialog>().Confirm();
        });
        shelf.EditQuantity(c.side);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(shown, c.shownQuantity);
        EXPECT_EQ(Grid(c.side == kDestroy ? dm.cdsDBsDestroyIt : dm.cdsDBsBestelitems), c.gridAfter);
    }
}

TEST_F(ShelfCheckTest, WijzigOnAnEmptyGridDoesNothing) {
    // With no selected line, no dialog is shown and no message appears.
    for (ShelfSide side : {kDestroy, kRestock}) shelf.EditQuantity(side);
    EXPECT_TRUE(person.events.empty());
}

TEST_F(ShelfCheckTest, ClosingPutsTheCustomersOpenOrdersBack) {
    Scan(kDestroy, "8710000000001");
    // Closing puts all four open orders of the customer back in cdsDBsBestel, listed in the order
    // the cursor gives, while cdsDBsDestroy stays on the destroy order.
    shelf.FormClose();
    Rows kinds;
    for (dm.cdsDBsBestel.First(); !dm.cdsDBsBestel.Eof(); dm.cdsDBsBestel.Next())
        kinds.push_back(dm.cdsDBsBestel.AsString("levorderref"));
    EXPECT_EQ(kinds, (Rows{"aanvul", "backorder", "destroy", "restock"}));
    EXPECT_EQ(dm.cdsDBsDestroy.AsString("levorderref"), "destroy");
}

TEST_F(ShelfCheckTest, MissingReturnOrderIsMadeRatherThanWritingIntoAnother) {
    // After one order kind is deleted, showing the screen again makes a new open order of that
    // kind. Each scan then lands only in the order of its own kind, and the customer again has
    // four open orders.
    for (const char* kind : {"destroy", "restock"}) {
        SCOPED_TRACE(kind);
        Exec("delete from bestelregels");
        Exec(std::string("delete from bestelling where levorderref='") + kind + "'");
        shelf.FormClose();  // the order list as the other screens left it: without that order
        shelf.FormShow();
        Scan(kDestroy, "8710000000001");
        Scan(kRestock, "8710000000002");
        EXPECT_EQ(Lines("destroy"), Rows{"1|100|1"});
        EXPECT_EQ(Lines("restock"), Rows{"1|200|1"});
        EXPECT_EQ(
            QueryInt(std::string("select count(*) from bestelling where status=0 and levorderref='") + kind + "'"), 1);
        EXPECT_EQ(QueryInt("select count(*) from bestelling where status=0"), 4);
    }
}

TEST_F(ShelfCheckTest, EachScanTellsWhetherItWasBookedAndCountsForTheVisit) {
    Rows told;
    // Scans that book nothing are reported as not booked: the shared code, 999, the empty field
    // and the insert the trigger refuses. Only the shared code and 999 count as not recognised.
    // The two booked scans give "Gescand: 2".
    shelf.scanBooked = [&](ShelfSide side, bool booked) {
        told.push_back(std::string(side == kRestock ? "restock " : "destroy ") + (booked ? "booked" : "not booked"));
    };
    Scan(kDestroy, "8710000000001");
    Scan(kRestock, "8710000000009");  // two articles share it
    Scan(kRestock, "999");
    Scan(kRestock, "");  // Enter in an empty field is no code
    Scan(kRestock, "8710000000002");
    Exec(
        "create trigger weiger_insert before insert on bestelregels for each row"
        " signal sqlstate '45000' set message_text='geweigerd'");
    Scan(kDestroy, "8710000000002");
    EXPECT_EQ(told, (Rows{"destroy booked", "restock not booked", "restock not booked", "restock not booked",
                          "restock booked", "destroy not booked"}));
    EXPECT_EQ(shelf.ScanCountText(), "Gescand: 2  Niet herkend: 2");

    person.events.clear();
    shelf.FormClose();
    shelf.FormShow();
    // The counts survive closing and reopening for the same customer. ShowUnrecognisedCodes lists
    // the codes one per line in scan order.
    EXPECT_EQ(shelf.ScanCountText(), "Gescand: 2  Niet herkend: 2");
    shelf.ShowUnrecognisedCodes();
    EXPECT_EQ(person.events, Rows{"inform: Niet herkend bij dit bezoek:\n8710000000009\n999"});

    Exec("insert into klantlijst (klantnummer,achternaam,plaats) values(326,'Bakker','Zeist')");
    SearchCustomers("Bakker");
    ASSERT_TRUE(SelectCustomer());
    shelf.FormShow();
    // Selecting another customer starts the counts from zero, and the message changes to say that
    // every scan was recognised.
    EXPECT_EQ(shelf.ScanCountText(), "Gescand: 0  Niet herkend: 0");
    person.events.clear();
    shelf.ShowUnrecognisedCodes();
    EXPECT_EQ(person.events, Rows{"inform: Alle scans van dit bezoek zijn herkend."});
}

// A scan that raises listed lines changes the lists in place; after every scan both
// lists, their cursors and the batch-code list are what reading them again gives.
TEST_F(ShelfCheckTest, EveryScanShowsWhatReadingTheListsAgainShows) {
    Exec(
        "insert into bestelregels values(2,1,200,-2),(2,2,100,0),(2,3,200,1),"
        "(1,1,100,-1),(1,2,200,0),(1,3,200,2),(1,4,400,1)");
    shelf.FormClose();
    shelf.FormShow();
    // All three lists are rendered together as one text, cursors included, so one comparison
    // covers every list.
    const auto lists = [this] { return RenderLists({&dm.cdsDBsDestroyIt, &dm.cdsDBsBestelitems, &dm.cdsDBsBestelSN}); };
    struct Step {
        const char* what;
        ShelfSide side;
        std::string code;
        int quantity;
    };
    const Step steps[] = {
        {"a raise of both lines of one article", kRestock, "8710000000002", 1},
        {"a raise of a line of 0", kRestock, "8710000000001", 3},
        {"a raise of a 50 % line to 0", kDestroy, "8710000000001", 1},
        {"a 50 % line of 0 raised again", kDestroy, "8710000000001", 2},
        {"a raise of a listed 50 % line", kDestroy, "1234567890123456", 2},
        {"a 50 % raise that brings back a line of 0", kDestroy, "8710000000002", 1},
        {"a new restock line", kRestock, "1234567890123456", 1},
        {"a raise after the new line", kRestock, "1234567890123456", 4},
        {"a code of no single article", kRestock, "8710000000009", 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Scan(step.side, step.code, step.quantity);
        const std::string shown = lists();
        // Reopening re-reads both lists from the store. If the scan had changed a list in place
        // differently from the store, the two renderings would differ.
        dm.ReopenBestelitems();
        dm.ReopenDestroyIt();
        EXPECT_EQ(shown, lists());
    }
    EXPECT_EQ(Lines("restock"), (Rows{"1|200|-1", "2|100|3", "3|200|2", "4|400|5"}));
    EXPECT_EQ(Lines("destroy"), (Rows{"1|100|0", "2|200|1", "3|200|3", "4|400|3", "5|100|2"}));
}
