/*
 * Tests the replenishment screen, where articles are picked through a category, subcategory and
 * article tree and added with a quantity to the customer's backorder list. SetUp inserts five
 * articles, one tagged end-of-life, selects customer 12 and finds that customer's backorder. Add
 * sets the quantity and presses OK. The tests follow rows and cursors: added articles leave the
 * offer, used-up subcategories and categories leave their lists, the quantity resets to 1 and
 * focus returns. The in-place fixture checks that every press leaves the lists as a full re-read
 * would.
 */
#include "context/Selection.h"
#include "visit/QuantityDialog.h"
#include "visit/Replenishment.h"
#include "visit/VisitTest.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

class ReplenishmentTest : public VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        // Rows give apn, description, category, subcategory and tag; tag 'ob' keeps 'Oud bier' out
        // of every list.
        Exec(
            "insert into assortiment values"
            "(101,'',  'Appelsap','','Dranken','Sap', null,'00'),"
            "(102,'',  'Peersap', '','Dranken','Sap', null,'00'),"
            "(103,'',  'Cola',    '','Dranken','Fris',null,'00'),"
            "(104,'',  'Oud bier','','Dranken','Fris',null,'ob'),"
            "(201,'',  'Chips',   '','Snacks', 'Zout',null,'00')");
        // Only 101 has a stock row; articles without one show stock 0, as Cola does below.
        Exec("insert into voorraad values(101,7)");
        SelectNewCustomer(12, "Jansen");
        // Every OrderLines check reads this order's lines.
        backorder = OrderOfKind("backorder");
    }
    // The ASSERTs end only this helper, not the test, so callers continue after a failed locate.
    void ShowOn(const std::string& category, const std::string& subcategory) {
        screen.FormShow();
        ASSERT_TRUE(dm.cdsDBsCat.Locate("cat", category));
        ASSERT_TRUE(dm.cdsDBsSubcat.Locate("subcat", subcategory));
    }
    void Add(int quantity) {
        screen.quantity = quantity;
        screen.AddToReplenishmentList();
    }
    std::string Current(const RowList& list, const std::string& field) { return list.AsString(field); }

    TReplenishment screen;
    int backorder = 0;
};

// Dranken/Fris is current on opening and offers only Cola, since 'Oud bier' is end-of-life.
TEST_F(ReplenishmentTest, OpeningListsWhatIsNotYetOnTheListWithoutEndOfLifeArticles) {
    screen.FormShow();
    EXPECT_EQ(screen.title, "ZIVOSales // Aanvullen - " + SelectedCustomerText);
    EXPECT_EQ(Column(dm.cdsDBsCat, "cat"), (Lines{"Dranken", "Snacks"}));
    EXPECT_EQ(Column(dm.cdsDBsSubcat, "subcat"), (Lines{"Fris", "Sap"}));
    EXPECT_EQ(Column(dm.cdsDBsAPNinfo, "omschrijving"), Lines{"Cola"});
    EXPECT_EQ(Column(dm.cdsDBsAPNinfo, "voorraad"), Lines{"0"});
    EXPECT_EQ(Current(dm.cdsDBsBestel, "levorderref"), "backorder");
}

TEST_F(ReplenishmentTest, AddedArticlesGetLineNumbersOneAndTwoAndLeaveTheArticleList) {
    ShowOn("Dranken", "Sap");
    EXPECT_EQ(Column(dm.cdsDBsAPNinfo, "APN"), (Lines{"101", "102"}));
    Add(4);
    EXPECT_EQ(OrderLines(backorder), Lines{"1|101|4"});
    EXPECT_EQ(Column(dm.cdsDBsAPNinfo, "APN"), Lines{"102"});
    EXPECT_EQ(Current(dm.cdsDBsSubcat, "subcat"), "Sap");
    EXPECT_EQ(Current(dm.cdsDBsBestelitems, "apn"), "101");
    // After a successful add the quantity resets to 1 and focus returns to the quantity field.
    EXPECT_EQ(screen.quantity, 1);
    EXPECT_EQ(screen.focus, FocusRequest::QuantityField);

    Add(0);  // quantity 0 is stored as it is
    EXPECT_EQ(OrderLines(backorder), (Lines{"1|101|4", "2|102|0"}));
    EXPECT_EQ(Column(dm.cdsDBsBestelitems, "apn"), (Lines{"101", "102"}));
    // The subcategory is used up and leaves its list; the category stays.
    EXPECT_EQ(Column(dm.cdsDBsSubcat, "subcat"), Lines{"Fris"});
    EXPECT_EQ(Current(dm.cdsDBsCat, "cat"), "Dranken");
    EXPECT_EQ(Column(dm.cdsDBsAPNinfo, "omschrijving"), Lines{"Cola"});
    EXPECT_TRUE(person.events.empty());
}

// Chips was Snacks' only article, so Snacks leaves and the first remaining category, Dranken,
// becomes current with Fris.
TEST_F(ReplenishmentTest, AUsedUpCategoryLeavesAndTheFirstRemainingOneBecomesCurrent) {
    ShowOn("Snacks", "Zout");
    Add(2);
    EXPECT_EQ(OrderLines(backorder), Lines{"1|201|2"});
    EXPECT_EQ(Column(dm.cdsDBsCat, "cat"), Lines{"Dranken"});
    EXPECT_EQ(Current(dm.cdsDBsSubcat, "subcat"), "Fris");
    EXPECT_EQ(Column(dm.cdsDBsAPNinfo, "omschrijving"), Lines{"Cola"});
}

TEST_F(ReplenishmentTest, AnArticleAlreadyOnTheListIsRefusedAndTheListsAreRefreshed) {
    ShowOn("Dranken", "Sap");
    // Put on the list behind the shown article list's back.
    Exec("insert into bestelregels values(" + std::to_string(backorder) + ",1,101,3)");
    dm.ReopenBestelitems();
    Add(5);
    EXPECT_EQ(person.events, Lines{"inform: Dit artikel is al geweest, gebruik wijzigen op het andere tabblad."});
    // The existing quantity 3 stays, 101 leaves the offer and the quantity still resets.
    EXPECT_EQ(OrderLines(backorder), Lines{"1|101|3"});
    EXPECT_EQ(Column(dm.cdsDBsAPNinfo, "APN"), Lines{"102"});
    EXPECT_EQ(screen.quantity, 1);
}

TEST_F(ReplenishmentTest, NothingHappensWithoutAnArticle) {
    // Tagging Cola end-of-life leaves Dranken/Fris with nothing to offer.
    Exec("update assortiment set tag='ob' where apn=103");
    screen.FormShow();  // Dranken / Fris now offers nothing
    ASSERT_TRUE(dm.cdsDBsAPNinfo.IsEmpty());
    Add(3);
    EXPECT_TRUE(OrderLines(backorder).empty());
    // When nothing is added the quantity is kept, unlike a successful add.
    EXPECT_EQ(screen.quantity, 3);
}

TEST_F(ReplenishmentTest, AnotherCustomersListDoesNotHideArticles) {
    // Order 90 belongs to customer 13; its lines must not hide articles from customer 12.
    Exec("insert into bestelling values(90,13,now(),0,null,'backorder',null)");
    Exec("insert into bestelregels values(90,1,103,1),(90,2,201,1)");
    screen.FormShow();
    EXPECT_EQ(Column(dm.cdsDBsCat, "cat"), (Lines{"Dranken", "Snacks"}));
    EXPECT_EQ(Column(dm.cdsDBsAPNinfo, "omschrijving"), Lines{"Cola"});
    Add(1);
    EXPECT_EQ(OrderLines(backorder), Lines{"1|103|1"});
    EXPECT_EQ(OrderLines(90), (Lines{"1|103|1", "2|201|1"}));
}

TEST_F(ReplenishmentTest, AMissingBackorderIsMadeBeforeAnythingIsAdded) {
    Exec("delete from bestelling where bestelnummer=" + std::to_string(backorder));
    dm.CloseBestel();  // the order list holds the customer's open orders as they are now
    dm.OpenBestel();
    screen.FormShow();
    const int remade = OrderOfKind("backorder");
    // FormShow makes a new backorder, numbered above the deleted one.
    EXPECT_GT(remade, backorder);
    Add(6);
    EXPECT_EQ(OrderLines(remade), Lines{"1|103|6"});
    EXPECT_EQ(QueryInt("select count(*) from bestelregels"), 1);
}

TEST_F(ReplenishmentTest, WijzigChangesTheLineThroughTheQuantityDialog) {
    screen.FormShow();
    Add(4);  // Cola, the first article of the first category
    struct Case {
        int newQuantity;
        Lines lines;
        Lines offered;
    };
    // Both cases act on the same line in turn: 6 changes its quantity and keeps Cola off the
    // offer, then 0 deletes the line and Cola is offered again.
    for (const Case& c : {Case{6, Lines{"1|103|6"}, Lines{}}, Case{0, Lines{}, Lines{"Cola"}}}) {
        // Capturing c by reference is sound because ChangeListLineQuantity runs the action within
        // the call.
        person.OnShow(Screen::NewAantal, [&] {
            EXPECT_EQ(person.Shown<TQuantityDialog>().title, "ZIVOSales // Nieuw aantal voor APN 103 uit aanvullijst");
            person.Shown<TQuantityDialog>().quantity = c.newQuantity;
            person.Shown<TQuantityDialog>().Confirm();
        });
        screen.ChangeListLineQuantity();
        EXPECT_EQ(OrderLines(backorder), c.lines);
        EXPECT_EQ(Column(dm.cdsDBsAPNinfo, "omschrijving"), c.offered);
    }
    // The line left the list and its article is offered again, current in its subcategory.
    EXPECT_EQ(Current(dm.cdsDBsAPNinfo, "APN"), "103");
}

TEST_F(ReplenishmentTest, WijzigThenTerugChangesNothing) {
    screen.FormShow();
    Add(4);
    person.OnShow(Screen::NewAantal, [this] {});
    screen.ChangeListLineQuantity();
    EXPECT_EQ(OrderLines(backorder), Lines{"1|103|4"});
}

TEST_F(ReplenishmentTest, WijzigOnAnEmptyListDoesNothing) {
    screen.FormShow();
    screen.ChangeListLineQuantity();
    EXPECT_TRUE(person.events.empty());
    EXPECT_EQ(QueryInt("select count(*) from bestelregels"), 0);
}

TEST_F(ReplenishmentTest, TheButtonsFollowTheTab) {
    screen.PageControlAanvullenChange(ReplenishmentTab::List);
    EXPECT_FALSE(screen.okEnabled);
    EXPECT_TRUE(screen.editEnabled);
    screen.FormShow();  // opening keeps the tab and the buttons
    EXPECT_EQ(screen.tab, ReplenishmentTab::List);
    EXPECT_FALSE(screen.okEnabled);
    screen.PageControlAanvullenChange(ReplenishmentTab::ToDo);
    EXPECT_TRUE(screen.okEnabled);
    EXPECT_FALSE(screen.editEnabled);
}

// "OK" changes the lists in place where it can; after every press the lists and their
// cursors are what the full refresh (every list read again and moved back onto the
// remembered category, subcategory and article) shows.
class ReplenishmentInPlaceTest : public ReplenishmentTest {
protected:
    void SetUp() override {
        ReplenishmentTest::SetUp();
        // Descriptions that the server's order sets apart from a plain byte order (case,
        // accents, a trailing blank, a tab), an end-of-life article beside the last one
        // offered, and a subcategory name that two categories share.
        Exec(
            "insert into assortiment values"
            "(301,'','appel',   '','Fruit','Vers',null,'00'),"
            "(302,'','Appel ',  '','Fruit','Vers',null,'00'),"
            "(303,'','\xc9"
            "clair','','Fruit','Vers',null,'00'),"
            "(304,'','eclair',  '','Fruit','Vers',null,'00'),"
            "(305,'','Noten\t', '','Fruit','Vers',null,'00'),"
            "(306,'','Peer',    '','Fruit','Zout',null,'00'),"
            "(307,'','Oude peer','','Fruit','Zout',null,'ob')");
        Exec("insert into voorraad values(303,2),(306,5)");
    }
    std::string Lists() {
        return RenderLists(
            {&dm.cdsDBsCat, &dm.cdsDBsSubcat, &dm.cdsDBsAPNinfo, &dm.cdsDBsBestelitems, &dm.cdsDBsBestelSN});
    }
    // Reads every list again in dependency order, each one filtered by the cursor just set above
    // it, and locates the remembered row in each.
    void ReadEverythingAgain(const std::string& category, const std::string& subcategory, const std::string& apn) {
        dm.ReopenCat();
        dm.cdsDBsCat.Locate("cat", category);
        dm.ReopenSubcat();
        // Locating is skipped when the subcategory list is not active.
        if (dm.cdsDBsSubcat.Active()) dm.cdsDBsSubcat.Locate("subcat", subcategory);
        dm.ReopenAPNinfo();
        dm.cdsDBsAPNinfo.Locate("APN", apn);
        dm.ReopenBestelitems();
        dm.cdsDBsBestelitems.Locate("apn", apn);
    }
};

TEST_F(ReplenishmentInPlaceTest, EveryPressShowsWhatReadingTheListsAgainShows) {
    struct Press {
        const char* what;
        std::string category, subcategory, apn;
        int quantity;
    };
    // Ten presses, each adding one line, cover sort-order edge cases, zero and negative quantities
    // and every way a list can empty.
    const Press presses[] = {
        {"the first article on an empty list", "Fruit", "Vers", "303", 2},
        {"its unaccented twin", "Fruit", "Vers", "304", 1},
        {"a description with a trailing blank", "Fruit", "Vers", "302", 5},
        {"a quantity of 0", "Fruit", "Vers", "305", 0},
        {"a negative quantity, in another category", "Dranken", "Sap", "102", -3},
        {"the last article of a subcategory", "Dranken", "Sap", "101", 1},
        {"the last article offered beside an end-of-life one", "Fruit", "Zout", "306", 4},
        {"the last article of a subcategory whose name another category has", "Snacks", "Zout", "201", 1},
        {"the last article of its subcategory", "Fruit", "Vers", "301", 7},
        {"the last article of all", "Dranken", "Fris", "103", 1},
    };
    screen.FormShow();
    for (const Press& press : presses) {
        SCOPED_TRACE(press.what);
        // Each press navigates afresh, and the ASSERTs stop the test if an earlier press removed
        // its target.
        ASSERT_TRUE(dm.cdsDBsCat.Locate("cat", press.category));
        ASSERT_TRUE(dm.cdsDBsSubcat.Locate("subcat", press.subcategory));
        ASSERT_TRUE(dm.cdsDBsAPNinfo.Locate("APN", press.apn));
        screen.quantity = press.quantity;
        screen.AddToReplenishmentList();
        EXPECT_TRUE(person.events.empty());
        const std::string shown = Lists();
        // The snapshot is taken before the re-read, so any difference between in-place changes and
        // a full refresh fails the press under its trace label.
        ReadEverythingAgain(press.category, press.subcategory, press.apn);
        EXPECT_EQ(shown, Lists());
        EXPECT_EQ(screen.quantity, 1);
    }
    // Ten lines, one per press, including the 0 and -3 quantities.
    EXPECT_EQ(QueryInt("select count(*) from bestelregels where bestelnummer=" + std::to_string(backorder)), 10);
}
