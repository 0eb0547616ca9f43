/*
 * Tests for searching and selecting customers. SearchCustomers fills the customer dataset.
 * SelectCustomer takes its current record, sets SelectedCustomer, its text and the window titles,
 * adds each of the four visit orders not already open, and writes each step to the day log.
 * ResumeOpenCustomer picks up a customer with an open order at start-up. OpenCustomerList ends the
 * selection, and LocateVisitOrder finds or remakes one order kind. The clock is fixed so that
 * every log line has a known time stamp.
 */
#include "base/Clock.h"
#include "context/Selection.h"
#include "support/TestDatabase.h"
#include "visit/CustomerSelection.h"

#include <gtest/gtest.h>

class CustomerSelectionTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Every day log line therefore starts with "20240131 14:05".
        SetFixedClock(LocalTime{2024, 1, 31, 14, 5, 0});
        LoadSettings();
        Exec(
            "insert into klantlijst (klantnummer,achternaam,straatnaam,huisnummer,plaats) values"
            "(325,'Jansen','Dorpsstraat','12','Utrecht'),(40,'Amsterdam Bakkerij','Kade','1','Amsterdam'),"
            "(41,'Visser','Markt','3','Rotterdam'),(42,'Bakker','Plein','9','Zwolle')");
    }
    // An empty search lists all four customers. A failed ASSERT returns only from this helper, not
    // from the test.
    void Select(int customer) {
        SearchCustomers("");
        ASSERT_TRUE(dm.cdsDBsKlant.Locate("klantnummer", std::to_string(customer)));
        ASSERT_TRUE(SelectCustomer());
    }
};

TEST_F(CustomerSelectionTest, SearchMatchesNameOrPlaceOrderedByName) {
    // "dam" matches Amsterdam Bakkerij by name and Visser by the place Rotterdam. Utrecht and
    // Zwolle do not match, and the result comes in name order.
    SearchCustomers("dam");
    std::vector<std::string> names;
    for (dm.cdsDBsKlant.First(); !dm.cdsDBsKlant.Eof(); dm.cdsDBsKlant.Next())
        names.push_back(dm.cdsDBsKlant.AsString("achternaam"));
    EXPECT_EQ(names, (std::vector<std::string>{"Amsterdam Bakkerij", "Visser"}));
    // B_kker matches both Bakker and Amsterdam Bakkerij, so the count is 2.
    SearchCustomers("B_kker");  // the wildcard keeps its meaning
    EXPECT_EQ(dm.cdsDBsKlant.RecordCount(), 2);
    // The quotes are searched for as plain text: no rows are found and all 4 customers remain.
    SearchCustomers("'; drop table klantlijst; --");
    EXPECT_EQ(dm.cdsDBsKlant.RecordCount(), 0);
    EXPECT_EQ(QueryInt("select count(*) from klantlijst"), 4);
}

TEST_F(CustomerSelectionTest, NewCustomerGetsFourConsecutiveOrdersAndLogLines) {
    // The order of customer 99 is not reused and gives no message, but new numbers continue after
    // it: 8 to 11.
    Exec("insert into bestelling values(7,99,now(),1,null,'aanvul',now())");
    Select(325);
    EXPECT_EQ(SelectedCustomer, 325);
    EXPECT_EQ(SelectedCustomerText, "325, Jansen, Dorpsstraat 12, Utrecht");
    EXPECT_EQ(WindowTitles.mainMenu, "ZIVO // Sales - 325, Jansen, Dorpsstraat 12, Utrecht");
    EXPECT_EQ(WindowTitles.customerList, "ZIVO // Klantenlijst - 325, Jansen, Dorpsstraat 12, Utrecht");
    EXPECT_EQ(WindowTitles.management, "ZIVOSales // Beheer - 325, Jansen, Dorpsstraat 12, Utrecht");
    // Orders are made in the order destroy, restock, backorder, aanvul, all with status 0 and no
    // reference or upload date.
    EXPECT_EQ(QueryRows("select bestelnummer,klantnummer,status,levorderref,ifnull(klantorderreferentie,'-'),"
                        "ifnull(uploaddatum,'-') from bestelling where bestelnummer>7 order by 1"),
              (std::vector<std::string>{"8|325|0|destroy|-|-", "9|325|0|restock|-|-", "10|325|0|backorder|-|-",
                                        "11|325|0|aanvul|-|-"}));
    EXPECT_TRUE(person.events.empty());
    // The SetKlant line comes first, and each insert is followed by an empty line.
    EXPECT_EQ(DayLogLines(),
              (std::vector<std::string>{
                  "20240131 14:05 SetKlant 325, Jansen, Dorpsstraat 12, Utrecht",
                  "20240131 14:05 insert into bestelling values(8,325,now(),0,null,'destroy',null)", "",
                  "20240131 14:05 insert into bestelling values(9,325,now(),0,null,'restock',null)", "",
                  "20240131 14:05 insert into bestelling values(10,325,now(),0,null,'backorder',null)", "",
                  "20240131 14:05 insert into bestelling values(11,325,now(),0,null,'aanvul',null)", ""}));
    // The order dataset holds only customer 325's four orders, not order 99's.
    EXPECT_EQ(dm.cdsDBsBestel.RecordCount(), 4);
}

TEST_F(CustomerSelectionTest, OnlyMissingKindsAreMadeAndOpenOnesReused) {
    const std::string reused =
        "inform: Er waren al bestellingen voor deze klant, deze zullen aangevuld worden. Kijk eventueel via beheer "
        "wat er in staat.";
    struct Case {
        const char* name;
        std::string openKinds;  // values of the orders already there
        std::vector<std::string> made;
        std::vector<std::string> events;
    };
    // New numbers continue after the highest existing one. Any open order brings the reused
    // message. 'Destroy' does not match 'destroy', so all four kinds are still made.
    const std::vector<Case> cases = {
        {"empty table starts at 1", "", {"1|destroy", "2|restock", "3|backorder", "4|aanvul"}, {}},
        {"destroy and aanvul open",
         "(1,325,now(),0,null,'destroy',null),(2,325,now(),0,null,'aanvul',null)",
         {"3|restock", "4|backorder"},
         {reused}},
        {"all four open",
         "(1,325,now(),0,null,'aanvul',null),(2,325,now(),0,null,'backorder',null),"
         "(3,325,now(),0,null,'destroy',null),(4,325,now(),0,null,'restock',null)",
         {},
         {reused}},
        {"kind with a capital does not count",
         "(1,325,now(),0,null,'Destroy',null)",
         {"2|destroy", "3|restock", "4|backorder", "5|aanvul"},
         {reused}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("delete from bestelling");
        if (!c.openKinds.empty()) Exec("insert into bestelling values" + c.openKinds);
        // Case numbers run 1 to before, so any row numbered above before is new.
        const int before = QueryInt("select count(*) from bestelling");
        person.events.clear();
        Select(325);
        EXPECT_EQ(QueryRows("select bestelnummer,levorderref from bestelling where bestelnummer>" +
                            std::to_string(before) + " order by 1"),
                  c.made);
        EXPECT_EQ(person.events, c.events);
        // The dataset holds the orders that were reused plus the ones that were made.
        EXPECT_EQ(dm.cdsDBsBestel.RecordCount(), before + static_cast<int>(c.made.size()));
    }
}

TEST_F(CustomerSelectionTest, OpeningTheListEndsTheSelectionButKeepsItsText) {
    Select(325);
    // The selection drops to -1, but the text and the customer list title keep the last customer,
    // while the main menu says none.
    OpenCustomerList("");
    EXPECT_EQ(SelectedCustomer, -1);
    EXPECT_EQ(SelectedCustomerText, "325, Jansen, Dorpsstraat 12, Utrecht");
    EXPECT_EQ(WindowTitles.mainMenu, "ZIVO // Sales - geen klant geselecteerd");
    EXPECT_EQ(WindowTitles.customerList, "ZIVO // Klantenlijst - 325, Jansen, Dorpsstraat 12, Utrecht");
    EXPECT_EQ(dm.cdsDBsKlant.RecordCount(), 4);
}

TEST_F(CustomerSelectionTest, LeftoverLinesUnderANewNumberAreReportedOnce) {
    // The line sits under order 1, the number the first new order gets in an empty table, and it
    // brings exactly one message.
    Exec("insert into bestelregels values(1,1,100,2)");
    Select(325);
    EXPECT_EQ(person.events,
              (std::vector<std::string>{"inform: Er zitten al producten in de net aangemaakte bestelling, controleer "
                                        "dat svp bij Beheer - Inzien"}));
}

TEST_F(CustomerSelectionTest, EmptyListSelectsNothing) {
    SearchCustomers("niemand");
    EXPECT_FALSE(SelectCustomer());
    EXPECT_EQ(SelectedCustomer, -1);
    EXPECT_EQ(QueryInt("select count(*) from bestelling"), 0);
}

TEST_F(CustomerSelectionTest, ResumeAtStartUpShowsBothMessagesInOrder) {
    // Of the open orders of customers 41 and 325, this test expects 325 to be resumed.
    Exec("insert into bestelling values(5,41,now(),0,null,'restock',null),(6,325,now(),0,null,'aanvul',null)");
    ResumeOpenCustomer();
    EXPECT_EQ(SelectedCustomer, 325);
    const std::string active =
        "Klant 325, Jansen Utrecht is nog actief: ga naar Beheer - Inzien voor weggooien / inzien of ga naar Beheer "
        "- Klaar voor klaarmelden.";
    EXPECT_EQ(person.events, (std::vector<std::string>{
                                 "inform: " + active,
                                 "inform: Er waren al bestellingen voor deze klant, deze zullen aangevuld worden. "
                                 "Kijk eventueel via beheer wat er in staat."}));
    // The message saying the customer is still active is logged before the SetKlant line.
    std::vector<std::string> log = DayLogLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "20240131 14:05 " + active);
    EXPECT_EQ(log[1], "20240131 14:05 SetKlant 325, Jansen, Dorpsstraat 12, Utrecht");
    EXPECT_EQ(WindowTitles.management, "ZIVOSales // Beheer - 325, Jansen, Dorpsstraat 12, Utrecht");
}

TEST_F(CustomerSelectionTest, ResumeOfANonExistingCustomerEndsWithNoSelection) {
    // Customer 999 is not in klantlijst, so there is one message, it is logged, and all three
    // titles say that no customer is selected.
    Exec("insert into bestelling values(5,999,now(),0,null,'restock',null)");
    ResumeOpenCustomer();
    const std::string message =
        "Er is een open bestelling van een niet-bestaande klant, klantnummer 999. Los dat op via Beheer - Inzien.";
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: " + message});
    EXPECT_EQ(DayLogLines(), std::vector<std::string>{"20240131 14:05 " + message});
    EXPECT_EQ(SelectedCustomer, -1);
    EXPECT_EQ(WindowTitles.mainMenu, "ZIVO // Sales - geen klant geselecteerd");
    EXPECT_EQ(WindowTitles.customerList, "ZIVO // Klantenlijst - geen klant geselecteerd");
    EXPECT_EQ(WindowTitles.management, "ZIVOSales // Beheer - geen klant geselecteerd");
}

TEST_F(CustomerSelectionTest, NothingOpenEndsTheSelectionQuietly) {
    // With no open order, an earlier selection is cleared without any message.
    SelectedCustomer = 12;
    ResumeOpenCustomer();
    EXPECT_EQ(SelectedCustomer, -1);
    EXPECT_TRUE(person.events.empty());
}

TEST_F(CustomerSelectionTest, MissingVisitOrderIsRecreatedNotBorrowed) {
    Select(325);
    // After the reopen, LocateVisitOrder makes a new restock order instead of landing on another
    // kind, leaving exactly one open restock.
    Exec("delete from bestelling where levorderref='restock'");
    dm.CloseBestel();
    dm.OpenBestel();
    LocateVisitOrder("restock");
    EXPECT_EQ(dm.cdsDBsBestel.AsString("levorderref"), "restock");
    EXPECT_EQ(QueryInt("select count(*) from bestelling where levorderref='restock' and status=0"), 1);
}
