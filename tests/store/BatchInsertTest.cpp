// Batched inserts inside a transaction on the real test server: a refused batch falls
// back to single rows, a lost connection undoes the whole unit.
#include "base/Errors.h"
#include "base/TextFile.h"
#include "store/BatchInsert.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

class BatchInsertTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Exec("create table proef (k int not null, s char(3), unique key (k)) engine=InnoDB");
        Exec("insert into proef values(100,'old')");
    }
    static std::vector<SqlValue> Row(int64_t key, const std::string& text) {
        return {SqlValue::Int(key), SqlValue::Str(text)};
    }
};

TEST_F(BatchInsertTest, ARefusedBatchIsSentAgainRowByRow) {
    Transaction unit(dm.DBsales);
    dm.DBsales.Execute("delete from proef");
    BatchInsert rows(dm.DBsales, "proef", 2, 4);
    // The first batch holds a duplicate key and a text too long for char(3).
    for (auto row : {Row(1, "a"), Row(2, "b"), Row(1, "dup"), Row(3, "long"), Row(4, "d"), Row(5, "e")})
        rows.Add(std::move(row));
    EXPECT_FALSE(rows.InsertAlone(Row(2, "dup")));
    EXPECT_TRUE(rows.InsertAlone(Row(6, "f")));
    rows.Flush();
    unit.Commit();
    EXPECT_EQ(rows.Inserted(), 5u);
    EXPECT_EQ(QueryRows("select k,s from proef order by k"),
              (std::vector<std::string>{"1|a", "2|b", "4|d", "5|e", "6|f"}));
}

TEST_F(BatchInsertTest, ALostConnectionFailsAndUndoesTheUnit) {
    const std::string session = std::string(dm.DBsales.Query("select connection_id()").Text(0, 0));
    {
        Transaction unit(dm.DBsales);
        dm.DBsales.Execute("delete from proef");
        BatchInsert rows(dm.DBsales, "proef", 2, 100);
        rows.Add(Row(1, "a"));
        Exec("kill " + session);
        EXPECT_THROW(rows.Flush(), DatabaseError);
        // Nothing runs on a fresh connection outside the lost unit.
        EXPECT_THROW(dm.DBsales.Execute("delete from proef"), DatabaseError);
    }
    EXPECT_EQ(QueryRows("select k,s from proef"), (std::vector<std::string>{"100|old"}));
    // Once the unit is over, the connection is made again as usual.
    EXPECT_EQ(dm.DBsales.Query("select count(*) from proef").Text(0, 0), "1");
}

// The bulk load takes the rows handed over in memory; a load of any file, asked for by a
// statement or a server, gets nothing from the client.
TEST_F(BatchInsertTest, TheBulkLoadTakesTheProgramsRowsAndNoFile) {
    const std::string file = folder.File("proef.tsv");
    WriteFileBytes(file, "7\tabc\n");
    EXPECT_EQ(dm.DBsales.LoadRows("proef", "1\ta\n2\t\\N\n3\tb\n"), 3u);
    EXPECT_EQ(QueryRows("select k,ifnull(s,'-') from proef order by k"),
              (std::vector<std::string>{"1|a", "2|-", "3|b", "100|old"}));
    for (const std::string& name : {file, std::string("zivo-rows")})
        EXPECT_THROW(dm.DBsales.Execute("load data local infile '" + name + "' into table proef"), DatabaseError)
            << name;
    EXPECT_EQ(QueryInt("select count(*) from proef"), 4);
}
