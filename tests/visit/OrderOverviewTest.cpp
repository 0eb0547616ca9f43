/*
 * Tests TOrderOverview, which lists open orders for the selected customer or for all customers and
 * can discard them. A discard asks first, writes a backup, deletes batch codes, lines and orders
 * in logged statements, and then resumes the customer. ResetOrders rebuilds seven orders, each
 * with two lines and one batch code: customer 325 has open orders 1 to 4 and finished order 5, and
 * customer 17 has open orders 6 and 7. It then selects 325 and clears the recorded events.
 * OrdersLeft reduces the database to "order:lines:batch codes" strings for comparison.
 */
#include "base/Clock.h"
#include "base/TextFile.h"
#include "context/Selection.h"
#include "support/TestDatabase.h"
#include "visit/OrderOverview.h"

#include <gtest/gtest.h>

#include <filesystem>

class OrderOverviewTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Fixed at 10:00 on 2024-03-05, so a backup lands in bestel/20240305/Backup1000.txt.
        SetFixedClock(LocalTime{2024, 3, 5, 10, 0, 0});
        Exec(
            "insert into klantlijst (klantnummer,achternaam,straatnaam,huisnummer,plaats) values"
            "(325,'Jansen','Dorpsstraat','12','Utrecht'),(17,'Visser','Markt','3','Rotterdam')");
        ResetOrders();
    }
    void ResetOrders() {
        for (const char* table : {"bestelling", "bestelregels", "bestelserienrs"})
            Exec(std::string("delete from ") + table);
        // Today's backup folder is removed so that BackupWritten reflects only the current case.
        std::filesystem::remove_all(folder.File("bestel/20240305"));
        // Customer 325: open orders 1 to 4 and finished order 5; customer 17: open orders 6 and 7.
        Exec(
            "insert into bestelling values(1,325,now(),0,null,'destroy',null),(2,325,now(),0,null,'restock',null),"
            "(3,325,now(),0,null,'backorder',null),(4,325,now(),0,null,'aanvul',null),"
            "(5,325,now(),1,null,'aanvul',null),(6,17,now(),0,null,'restock',null),(7,17,now(),0,null,'aanvul',null)");
        for (int order = 1; order <= 7; ++order) {
            const std::string n = std::to_string(order);
            Exec("insert into bestelregels values(" + n + ",1,100," + n + "),(" + n + ",2,200,1)");
            Exec("insert into bestelserienrs values(" + n + ",1,100,'B" + n + "')");
        }
        SelectedCustomer = 325;
        SelectedCustomerText = "325, Jansen, Dorpsstraat 12, Utrecht";
        person.events.clear();
    }
    // Orders 1 to 7 that are left, each with its count of lines and batch codes ("2:2:1").
    std::vector<std::string> OrdersLeft() {
        return QueryRows(
            "select concat(b.bestelnummer,':',(select count(*) from bestelregels r where "
            "r.bestelnummer=b.bestelnummer),"
            "':',(select count(*) from bestelserienrs s where s.bestelnummer=b.bestelnummer)) from bestelling b "
            "where bestelnummer<=7 order by bestelnummer");
    }
    bool BackupWritten() { return FileExists(folder.File("bestel/20240305/Backup1000.txt")); }
    TOrderOverview overview;
};

// The row located before DiscardOrders decides which order and which customer the discard acts on.
// Finished order 5 (status 1) survives every case, and a declined question deletes nothing and
// writes no backup.
TEST_F(OrderOverviewTest, DiscardDeletesTheChosenOpenOrdersWithLinesAndBatchCodes) {
    struct Case {
        const char* name;
        bool allCustomers;
        DiscardChoice choice;
        const char* row;  // bestelnummer of the touched row
        Answer answer;
        const char* question;
        std::vector<std::string> left;
    };
    const std::vector<std::string> all{"1:2:1", "2:2:1", "3:2:1", "4:2:1", "5:2:1", "6:2:1", "7:2:1"};
    const Case cases[] = {
        {"selected restock",
         false,
         DiscardChoice::Selected,
         "2",
         Answer::Yes,
         "Doorgaan met weggooien van bestelling restock van klant 325?",
         {"1:2:1", "3:2:1", "4:2:1", "5:2:1", "6:2:1", "7:2:1"}},
        {"all of the customer",
         false,
         DiscardChoice::All,
         "4",
         Answer::Yes,
         "Doorgaan met weggooien van alle bestellingen van klant 325?",
         {"5:2:1", "6:2:1", "7:2:1"}},
        {"all of the row's customer among all customers",
         true,
         DiscardChoice::All,
         "7",
         Answer::Yes,
         "Doorgaan met weggooien van alle bestellingen van klant 17?",
         {"1:2:1", "2:2:1", "3:2:1", "4:2:1", "5:2:1"}},
        {"declined", false, DiscardChoice::Selected, "1", Answer::No,
         "Doorgaan met weggooien van bestelling destroy van klant 325?", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetOrders();
        overview.FormShow();
        // Called after FormShow, because FormShow resets the list to the selected customer.
        overview.ShowAllCustomers(c.allCustomers);
        overview.choice = c.choice;
        ASSERT_TRUE(dm.cdsDBsBestel.Locate("bestelnummer", c.row));
        person.Answers({c.answer});

        overview.DiscardOrders();

        ASSERT_FALSE(person.events.empty());
        EXPECT_EQ(person.events[0], std::string("ask: ") + c.question);
        EXPECT_EQ(OrdersLeft(), c.left);
        EXPECT_EQ(BackupWritten(), c.answer == Answer::Yes);
    }
}

// One discard of open order 2 (restock) checked in detail: the backup, the day log and the
// customer afterwards.
TEST_F(OrderOverviewTest, BackupThenThreeLoggedStatementsThenTheOpenCustomerIsResumed) {
    overview.FormShow();
    ASSERT_TRUE(dm.cdsDBsBestel.Locate("bestelnummer", "2"));
    person.Answers({Answer::Yes});
    overview.DiscardOrders();

    const std::string backup = ReadFileBytes(folder.File("bestel/20240305/Backup1000.txt"));
    EXPECT_EQ(backup.substr(0, backup.find("\r\n")),
              "20240305 10:00 Besteloverzicht weggooien van where klantnummer= 325 and status= 0");
    // The backup holds every order the overview listed (1 to 4), not only the deleted order 2.
    for (const char* order : {"bestelling 1 ", "bestelling 2 ", "bestelling 3 ", "bestelling 4 "})
        EXPECT_NE(backup.find(order), std::string::npos) << order;  // every listed order, not only the deleted one

    const std::vector<std::string> log = DayLogLines();
    ASSERT_GE(log.size(), 6u);
    const std::string where =
        "(select bestelnummer from bestelling  where status=0 and klantnummer=325 and bestelnummer=2)";
    // Batch codes go first, then lines, then the order, each followed by an empty log line. The
    // two child deletes select their orders with the same condition as the final order delete.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 6),
              (std::vector<std::string>{"20240305 10:00 Delete from bestelserienrs where bestelnummer in " + where, "",
                                        "20240305 10:00 Delete from bestelregels where bestelnummer in " + where, "",
                                        "20240305 10:00 Delete from bestelling  where status=0 and klantnummer=325 and "
                                        "bestelnummer=2",
                                        ""}));
    // The customer still has open orders: selected again, with the discarded kind made anew.
    EXPECT_EQ(SelectedCustomer, 325);
    EXPECT_EQ(QueryInt("select count(*) from bestelling where klantnummer=325 and status=0 and levorderref='restock'"),
              1);
}

// Customer 40 has no orders. Discarding asks nothing, writes no backup and keeps all 7 orders.
TEST_F(OrderOverviewTest, DiscardOnAnEmptyListDoesNothing) {
    SelectedCustomer = 40;
    overview.FormShow();
    overview.DiscardOrders();
    EXPECT_TRUE(person.events.empty());
    EXPECT_FALSE(BackupWritten());
    EXPECT_EQ(QueryInt("select count(*) from bestelling"), 7);
}

// ShowAllCustomers(true) before FormShow does not survive it: the list opens on customer 325's
// open orders. Asked afterwards, it lists the 6 open orders of both customers (1 to 4, 6 and 7).
TEST_F(OrderOverviewTest, TheListFollowsTheBoxAndIsTheSelectedCustomersAgainOnClose) {
    auto listed = [this] {
        std::vector<std::string> numbers;
        for (dm.cdsDBsBestel.First(); !dm.cdsDBsBestel.Eof(); dm.cdsDBsBestel.Next())
            numbers.push_back(dm.cdsDBsBestel.AsString("bestelnummer"));
        return numbers;
    };
    overview.ShowAllCustomers(true);
    overview.FormShow();
    EXPECT_EQ(overview.title, "ZIVOSales // Besteloverzicht - 325, Jansen, Dorpsstraat 12, Utrecht");
    EXPECT_FALSE(overview.allCustomers);
    EXPECT_EQ(listed(), (std::vector<std::string>{"4", "3", "1", "2"}));
    overview.ShowAllCustomers(true);
    EXPECT_EQ(listed().size(), 6u);
    // Closing restores the list to customer 325's condition, which becomes the seventh line of the
    // DBsBestel query text.
    overview.FormClose();
    EXPECT_EQ(dm.DBsBestel.Line(7), "where klantnummer= 325 and status= 0");
    EXPECT_EQ(listed(), (std::vector<std::string>{"4", "3", "1", "2"}));
}
