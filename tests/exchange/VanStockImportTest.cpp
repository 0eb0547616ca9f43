// Importing BusVoorraad.csv: the stock replaced, the uploaded orders that the stamp
// covers removed with their lines and batch codes, the order list reset.
#include "base/Clock.h"
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "context/Selection.h"
#include "context/Settings.h"
#include "exchange/ListSync.h"
#include "exchange/VanStockSync.h"
#include "support/TestDatabase.h"
#include "visit/CustomerSelection.h"
#include "visit/Picking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

// Fixture for importing the van stock file: two articles, customer 12 selected, and a clock fixed
// at 31 Jan 2024 14:05. Each test starts from the six orders that MakeOrders writes.
class VanStockImportTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The fixed clock sets the day folder 20240131 and the backup name Backup1405.txt that
        // Backup() reads. It also sets the "20240131 14:05" prefix expected in the backup and the
        // day log.
        SetFixedClock(LocalTime{2024, 1, 31, 14, 5, 0});
        Exec(
            "insert into assortiment values(4711,'v','Cola 33cl','m','Dranken','Fris','1','00'),"
            "(42,'v','Spa','m','Dranken','Fris','2','00')");
        // With customer 12 selected, the order list the import reopens is filtered on klantnummer
        // 12 and status 0. Of the six orders, only order 6 matches that.
        SelectedCustomer = 12;
        MakeOrders();
    }

    void MakeOrders() {
        // Each of the four tables is emptied first, so a test can call this again for every case
        // and start from the same six orders.
        for (const char* table : {"bestelling", "bestelregels", "bestelserienrs", "voorraad"})
            Exec(std::string("delete from ") + table);
        // Orders 1-3 uploaded at 30 Jan 08:00, 31 Jan 09:30 and 31 Jan 10:30; 4 at the stamp's
        // own minute; 5 finished, not uploaded; 6 open.
        Exec(
            "insert into bestelling values"
            "(1,12,'2024-01-29 10:00',1,null,'aanvul','2024-01-30 08:00:59'),"
            "(2,12,'2024-01-29 10:00',1,null,'destroy','2024-01-31 09:30:00'),"
            "(3,40,'2024-01-29 10:00',1,null,'aanvul','2024-01-31 10:30:00'),"
            "(4,40,'2024-01-29 10:00',1,null,'restock','2024-01-31 10:00:00'),"
            "(5,40,'2024-01-29 10:00',1,null,'backorder',null),"
            "(6,12,'2024-01-29 10:00',0,null,'aanvul',null)");
        // Every order gets two lines, two of 4711 and one of 42, plus one batch code L<n> on its
        // first line. This lets the backup text and the remaining rows be traced order by order.
        for (int order = 1; order <= 6; ++order) {
            const std::string n = std::to_string(order);
            Exec("insert into bestelregels values(" + n + ",1,4711,2),(" + n + ",2,42,1)");
            Exec("insert into bestelserienrs values(" + n + ",1,4711,'L" + n + "')");
        }
        // Stock starts with articles 1 and 4711. A successful import replaces the whole table, so
        // article 1 is absent afterwards.
        Exec("insert into voorraad values(1,1),(4711,100)");
    }

    std::string Backup() { return ReadFileBytes(DayFolderFor("20240131") + "/Backup1405.txt"); }

    // The distinct collapses an order's several rows into one entry. That lets one expected list
    // serve bestelling, bestelregels and bestelserienrs alike.
    std::vector<std::string> Remaining(const std::string& table) {
        return QueryRows("select distinct bestelnummer from " + table + " order by 1");
    }
};

// Stamp 202401311000 removes orders with status 1 whose upload minute, as text, sorts below it:
// order 1 (202401300800) and order 2 (202401310930). Order 3 (…1030) sorts above. Order 4 (…1000)
// is equal and stays, since the comparison is strict. Order 5 has no upload date and order 6 has
// status 0.
TEST_F(VanStockImportTest, StockReplacedAndCoveredOrdersRemoved) {
    // The first line is the stamp. Of the two 4711 rows, the first value, 12, is the one stored.
    // The lines without a numeric pair and the blank line are skipped, and -5;-2 is stored as it
    // stands.
    WriteFileBytes(VanStockFilePath(),
                   "202401311000\r\n4711;12\r\n4711;99\r\n42;3\r\nnonsense\r\n7;x\r\n\r\n-5;-2\r\n");
    ImportVanStock();
    EXPECT_EQ(QueryRows("select APN,aantal from voorraad order by APN"),
              (std::vector<std::string>{"-5|-2", "42|3", "4711|12"}));
    const std::vector<std::string> kept = {"3", "4", "5", "6"};
    EXPECT_EQ(Remaining("bestelling"), kept);
    EXPECT_EQ(Remaining("bestelregels"), kept);
    EXPECT_EQ(Remaining("bestelserienrs"), kept);
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Voorraad is bijgewerkt"}));
    // The backup opens with the condition used, then lists each removed order. Each header is
    // followed by its lines, with the quantity padded to four digits and the article to five, and
    // each batch code is indented under the line it belongs to.
    EXPECT_EQ(Backup(),
              JoinLines({"20240131 14:05 ImporteerVrd van where status=1 and uploaddatum is not null and "
                         "DATE_FORMAT(uploaddatum,'%Y%m%d%H%i')<'202401311000'",
                         "", "Klant 12 bestelling 1 aanvul 29-01-2024", "0002 x 04711(Cola 33cl)", "     batchcode L1",
                         "0001 x 00042(Spa)", "", "Klant 12 bestelling 2 destroy 29-01-2024", "0002 x 04711(Cola 33cl)",
                         "     batchcode L2", "0001 x 00042(Spa)"}));
    // After the import, the seventh line of the order list's query is reset to the selected
    // customer's open orders, so only order 6 is listed.
    EXPECT_EQ(dm.DBsBestel.Line(7), "where klantnummer= 12 and status= 0");
    ASSERT_EQ(dm.cdsDBsBestel.RecordCount(), 1);
    EXPECT_EQ(dm.cdsDBsBestel.AsInteger("bestelnummer"), 6);
    EXPECT_EQ(person.progress.back(), "");
}

// The stamp is compared as text with the upload minute. Stamp 202401311031 also covers order 3
// (10:30) and order 4 (10:00), leaving only 5 and 6. Stamp 202401301000 covers only order 1, whose
// upload at 08:00:59 becomes 202401300800. A file holding only the stamp leaves no stock rows.
TEST_F(VanStockImportTest, TheStampDecidesAsText) {
    struct Case {
        std::string file;
        std::vector<std::string> keptOrders;
        int stockRows;
    };
    const std::vector<Case> cases = {
        {"202401311000", {"3", "4", "5", "6"}, 0},  // the stamp line alone
        {"202401311031\r\n1;1\r\n2;2", {"5", "6"}, 2},
        {"202401301000\r\n4711;12", {"2", "3", "4", "5", "6"}, 1},
    };
    for (const Case& c : cases) {
        MakeOrders();
        WriteFileBytes(VanStockFilePath(), c.file);
        ImportVanStock();
        EXPECT_EQ(Remaining("bestelling"), c.keptOrders) << c.file;
        EXPECT_EQ(Remaining("bestelregels"), c.keptOrders) << c.file;
        EXPECT_EQ(QueryInt("select count(*) from voorraad"), c.stockRows) << c.file;
        // The backup names exactly the orders removed.
        const std::string backup = Backup();
        // A removed order appears in the backup as the header text " bestelling n ", and a kept
        // order must not appear at all.
        for (const std::string order : {"1", "2", "3", "4", "5", "6"}) {
            bool removed = std::find(c.keptOrders.begin(), c.keptOrders.end(), order) == c.keptOrders.end();
            EXPECT_EQ(backup.find(" bestelling " + order + " ") != std::string::npos, removed) << c.file << order;
        }
    }
}

// For any stamp that is not exactly twelve digits, stock is still replaced but no order is
// touched. The person is warned, the warning goes to the day log, and no backup file is written.
TEST_F(VanStockImportTest, AStampThatIsNotTwelveDigitsRemovesNoOrder) {
    const std::string told = "De tijdstempel in " + VanStockFilePath() +
                             " is geen tijd van twaalf cijfers (jjjjmmdduumm): er worden geen ge-uploade "
                             "bestellingen verwijderd.";
    // A stamp of "9" would sort after every upload minute and cover all uploaded orders. The
    // quoted case would change the condition if it were placed in the query text.
    const std::string stamps[] = {
        "",              // empty
        "2024013110a0",  // a letter
        "\xEF\xBB\xBF"
        "202401311000",   // a byte-order mark before it
        "20240131100",    // eleven digits
        "2024013110000",  // thirteen digits
        "9",              // sorts after every upload moment
        "0' or '1'='1",
        " 202401311000",
    };
    for (const std::string& stamp : stamps) {
        SCOPED_TRACE(stamp);
        MakeOrders();
        // The backup and day log are removed each round, so the checks below see only this case's
        // output.
        std::filesystem::remove(DayFolderFor("20240131") + "/Backup1405.txt");
        std::filesystem::remove(DayLogPath());
        person.events.clear();
        WriteFileBytes(VanStockFilePath(), stamp + "\r\n4711;12\r\n42;3\r\n");

        ImportVanStock();

        const std::vector<std::string> all = {"1", "2", "3", "4", "5", "6"};
        EXPECT_EQ(Remaining("bestelling"), all);
        EXPECT_EQ(Remaining("bestelregels"), all);
        EXPECT_EQ(Remaining("bestelserienrs"), all);
        EXPECT_EQ(QueryRows("select APN,aantal from voorraad order by APN"),
                  (std::vector<std::string>{"42|3", "4711|12"}));
        // The warning comes before the stock message, so replacing the stock goes on after the
        // stamp is rejected.
        EXPECT_EQ(person.events, (std::vector<std::string>{"inform: " + told, "inform: Voorraad is bijgewerkt"}));
        EXPECT_EQ(DayLogLines(), std::vector<std::string>{"20240131 14:05 " + told});
        EXPECT_FALSE(FileExists(DayFolderFor("20240131") + "/Backup1405.txt"));
        EXPECT_EQ(dm.DBsBestel.Line(7), "where klantnummer= 12 and status= 0");
    }
}

// A trigger makes deletes from bestelling fail. All three tables still hold orders 1–6 afterwards,
// so the deletes of lines and batch codes are undone together with it. The server's message
// reaches the person, and the list stays on order 6.
TEST_F(VanStockImportTest, TheCoveredOrdersGoTogetherOrNotAtAll) {
    // The server refuses the last of the three deletes.
    Exec(
        "create trigger keep_orders before delete on bestelling for each row "
        "signal sqlstate '45000' set message_text='bestelling zit vast'");
    WriteFileBytes(VanStockFilePath(), "202401311000\r\n4711;12\r\n");

    EXPECT_FALSE(RunGuarded(ImportVanStock));

    const std::vector<std::string> all = {"1", "2", "3", "4", "5", "6"};
    EXPECT_EQ(Remaining("bestelling"), all);
    EXPECT_EQ(Remaining("bestelregels"), all);
    EXPECT_EQ(Remaining("bestelserienrs"), all);
    EXPECT_EQ(person.events, std::vector<std::string>{"error: bestelling zit vast"});
    EXPECT_EQ(dm.DBsBestel.Line(7), "where klantnummer= 12 and status= 0");
    EXPECT_EQ(dm.cdsDBsBestel.AsInteger("bestelnummer"), 6);
}

// The backup before removal cannot be written, so the import fails and the customer's order list
// is left as it was. The pick that follows still lands on the customer's own open orders.
TEST_F(VanStockImportTest, AFailedBackupLeavesTheCustomersOwnOrdersForTheNextPick) {
    // Customer 12 is picking: open backorder 7 with two of 4711 to pick, open aanvul order 6.
    Exec("insert into bestelling values(7,12,'2024-01-31 09:00',0,null,'backorder',null)");
    Exec("insert into bestelregels values(7,1,4711,2)");
    // The list is reopened on customer 12's open orders, which puts it in the picking state the
    // failed import must leave intact.
    ReopenOrderList(SelectedCustomerOpenOrdersCondition());
    // Today's day folder cannot be made, so the backup before the removal fails.
    std::filesystem::remove_all(TodayFolder());
    // An empty file at the day folder's path keeps the folder from being created.
    WriteFileBytes(TodayFolder(), "");
    WriteFileBytes(VanStockFilePath(), "202401311000\r\n4711;100\r\n");

    EXPECT_FALSE(RunGuarded(ImportVanStock));
    EXPECT_EQ(dm.DBsBestel.Line(7), "where klantnummer= 12 and status= 0");

    TPicking picking;
    picking.FormShow();
    picking.scanText = "4711";
    ASSERT_TRUE(picking.CheckScannedArticle(true));
    picking.RecordPick();

    // After the pick, backorder 7 has no lines left, and aanvul order 6 gains a third line with
    // the two of 4711. Order 1 is untouched, and all seven order headers remain.
    EXPECT_EQ(QueryRows("select bestelnummer,linenummer,apn,aantal from bestelregels where bestelnummer in (1,6,7) "
                        "order by 1,2"),
              (std::vector<std::string>{"1|1|4711|2", "1|2|42|1", "6|1|4711|2", "6|2|42|1", "6|3|4711|2"}));
    EXPECT_EQ(Remaining("bestelling"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
}
