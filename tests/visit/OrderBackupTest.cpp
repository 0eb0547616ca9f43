/*
 * Tests WriteOrderBackup under a fixed clock. It writes the orders of the currently opened order
 * list, with their lines and batch codes, to bestel/<yyyymmdd>/Backup<hhmm>.txt under the test
 * folder. Output is compared with golden files. The file's first line is the date, the time, the
 * occasion, "van" and the list's condition, ended by CRLF.
 */
#include "base/Clock.h"
#include "base/TextFile.h"
#include "support/GoldenFiles.h"
#include "support/TestDatabase.h"
#include "visit/CustomerSelection.h"
#include "visit/OrderBackup.h"

#include <gtest/gtest.h>

#include <filesystem>

class OrderBackupTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The fixed time 2024-01-31 14:05 gives folder 20240131 and file Backup1405.txt.
        SetFixedClock(LocalTime{2024, 1, 31, 14, 5, 0});
        Exec(
            "insert into assortiment (APN,omschrijving,cat,subcat) values (2345,'Cola 33cl','Dranken','Fris'),"
            "(42,'Caf\xe9 cr\xe8me','Zuivel','Room'),(123456,'Grootverpakking','Zuivel','Room'),"
            "(777,'Zout','Zuivel','Room')");
    }
    std::string BackupPath(const std::string& day, const std::string& hhmm) {
        return folder.File("bestel/" + day + "/Backup" + hhmm + ".txt");
    }
};

struct BackupCase {
    const char* golden;
    const char* occasion;
    const char* condition;
    std::vector<const char*> setup;
};

TEST_F(OrderBackupTest, WritesTheListedOrdersWithLinesAndFirstBatchCodes) {
    const BackupCase cases[] = {
        {"order-backup/example",
         "Bestellingen klaar",
         "where klantnummer= 12 and status= 0",
         {"insert into bestelling values(17,12,'2024-01-31 09:00:00',0,null,'aanvul',null),"
          "(18,12,'2024-01-31 09:00:00',0,null,'destroy',null)",
          "insert into bestelregels values(17,1,2345,3)", "insert into bestelserienrs values(17,1,2345,'L123')"}},
        // A negative quantity, more digits than the pattern, no batch code, and two batch codes.
        {"order-backup/edge-lines",
         "Besteloverzicht weggooien",
         "where status= 0",
         {"insert into bestelling values(5,40,'2024-01-30 16:45:00',0,null,'restock',null)",
          "insert into bestelregels values(5,1,777,1),(5,2,123456,12345),(5,3,42,-2)",
          "insert into bestelserienrs values(5,1,777,'B2'),(5,1,777,'A1')"}},
        {"order-backup/no-orders", "ImporteerVrd", "where klantnummer= 12 and status= 0", {}},
    };
    for (const BackupCase& c : cases) {
        SCOPED_TRACE(c.golden);
        Exec("delete from bestelling");
        Exec("delete from bestelregels");
        Exec("delete from bestelserienrs");
        // The bestel folder is removed for each case, so the golden comparison sees only the file
        // written by that case.
        std::filesystem::remove_all(folder.File("bestel"));
        for (const char* statement : c.setup) Exec(statement);
        // The condition both selects the listed orders and is copied into the backup's first line.
        ReopenOrderList(c.condition);

        WriteOrderBackup(c.occasion);

        ExpectGoldenFiles(c.golden, folder.Path());
    }
}

// Both writes fall in the same minute and so use the same file name. The second, with an empty
// list, overwrites the first and leaves only its header line.
TEST_F(OrderBackupTest, ASecondBackupInTheSameMinuteReplacesTheFirst) {
    Exec("insert into bestelling values(17,12,'2024-01-31 09:00:00',0,null,'aanvul',null)");
    ReopenOrderList("where klantnummer= 12 and status= 0");
    WriteOrderBackup("Bestellingen klaar");
    Exec("delete from bestelling");
    ReopenOrderList("where klantnummer= 12 and status= 0");
    WriteOrderBackup("Besteloverzicht weggooien");
    EXPECT_EQ(ReadFileBytes(BackupPath("20240131", "1405")),
              "20240131 14:05 Besteloverzicht weggooien van where klantnummer= 12 and status= 0\r\n");
}

// Three minutes past midnight on 1 February gives a new folder 20240201 and file Backup0003.txt.
TEST_F(OrderBackupTest, ANewDayGetsItsFolder) {
    SetFixedClock(LocalTime{2024, 2, 1, 0, 3, 0});
    ReopenOrderList("where status= 0");
    WriteOrderBackup("ImporteerVrd");
    EXPECT_EQ(ReadFileBytes(BackupPath("20240201", "0003")), "20240201 00:03 ImporteerVrd van where status= 0\r\n");
}
