/*
 * Checks the database the creation script makes, against the server's information schema. The
 * checks cover every column of the six script tables, their own keys, their collation and the
 * auto-increment order number. The tests also check that connecting recreates the added tables the
 * same way, and which extra lookup indexes exist. Running the creation twice must keep rows and
 * leave differing tables as they are. A database name with a back quote must get exactly that
 * name, and a failing server must stop the creation with an exception and no message.
 */
#include "base/Errors.h"
#include "context/DatabaseConnect.h"
#include "context/Selection.h"
#include "settings/LocalDatabase.h"
#include "store/Schema.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {
// Table, column, type, nullable and default as the creation script makes them (the
// server shows a number column's default 0 without quotes).
const std::vector<std::string> kExpectedColumns = {
    "assortiment|APN|int(11)|NO|NULL",
    "assortiment|vendorpartnr|char(30)|YES|'0'",
    "assortiment|omschrijving|char(254)|YES|'0'",
    "assortiment|merk|char(254)|YES|'0'",
    "assortiment|cat|char(254)|YES|'0'",
    "assortiment|subcat|char(254)|YES|'0'",
    "assortiment|ean|char(16)|YES|NULL",
    "assortiment|tag|char(2)|YES|'00'",
    "bestelling|bestelnummer|int(10)|NO|NULL",
    "bestelling|klantnummer|int(10)|NO|NULL",
    "bestelling|datum|datetime|YES|NULL",
    "bestelling|status|int(11)|YES|NULL",
    "bestelling|klantorderreferentie|varchar(50)|YES|NULL",
    "bestelling|levorderref|varchar(15)|YES|NULL",
    "bestelling|uploaddatum|datetime|YES|NULL",
    "bestelregels|bestelnummer|int(10)|NO|0",
    "bestelregels|linenummer|int(10)|NO|NULL",
    "bestelregels|APN|int(11)|NO|NULL",
    "bestelregels|aantal|int(10)|NO|0",
    "bestelserienrs|bestelnummer|int(10)|NO|NULL",
    "bestelserienrs|linenummer|int(10)|NO|NULL",
    "bestelserienrs|APN|int(11)|NO|NULL",
    "bestelserienrs|serienummer|varchar(50)|NO|NULL",
    "klantlijst|klantnummer|int(3)|NO|0",
    "klantlijst|achternaam|varchar(100)|NO|NULL",
    "klantlijst|voorvoegsel|varchar(15)|YES|'0'",
    "klantlijst|voornaam|varchar(35)|YES|'0'",
    "klantlijst|straatnaam|varchar(75)|YES|'0'",
    "klantlijst|huisnummer|varchar(10)|YES|'0'",
    "klantlijst|adresinfo|varchar(75)|YES|'0'",
    "klantlijst|plaats|varchar(35)|YES|'0'",
    "klantlijst|postcode|varchar(10)|YES|'0'",
    "klantlijst|land|varchar(35)|YES|'0'",
    "klantlijst|tel1|varchar(20)|YES|'0'",
    "klantlijst|tel2|varchar(20)|YES|'0'",
    "klantlijst|fax|varchar(20)|YES|'0'",
    "klantlijst|email|varchar(75)|YES|'0'",
    "klantlijst|contactpersoon|varchar(255)|YES|'0'",
    "voorraad|APN|int(11)|NO|NULL",
    "voorraad|aantal|int(11)|NO|0",
};

// table|key|unique|seq|column|prefix of the script's own keys.
const std::vector<std::string> kExpectedKeys = {
    "assortiment|APNindex|0|1|APN|NULL",           "assortiment|catindex|1|1|cat|10",
    "assortiment|merkindex|1|1|merk|10",           "bestelling|PRIMARY|0|1|bestelnummer|NULL",
    "klantlijst|klantnummer|0|1|klantnummer|NULL", "voorraad|VrdAPNindex|0|1|APN|NULL",
};
// The six of the script; the tables added beside them are checked on their own.
const std::string kSixTables =
    " and table_name in ('assortiment','bestelling','bestelregels','bestelserienrs','klantlijst','voorraad')";
}  // namespace

// Both queries restrict themselves to the current database and to the six script tables, so tables
// added beside them do not disturb the expected lists.
class SchemaTest : public StoreTest {
protected:
    // `ifnull` turns a missing default into the text NULL. This keeps it distinct from a text
    // default, which the server shows quoted, as in '0'.
    std::vector<std::string> Columns() {
        return QueryRows(
            "select table_name,column_name,column_type,is_nullable,ifnull(column_default,'NULL') "
            "from information_schema.columns where table_schema=database()" +
            kSixTables + " order by table_name,ordinal_position");
    }
    // Lookup indexes are filtered out by their name prefix, leaving only the script's own keys.
    // The last field is the indexed prefix length: 10 for cat and merk, NULL for whole columns.
    std::vector<std::string> ScriptKeys() {
        return QueryRows(
            "select table_name,index_name,non_unique,seq_in_index,column_name,ifnull(sub_part,'NULL') "
            "from information_schema.statistics where table_schema=database() and index_name not like 'zivo%'" +
            kSixTables + " order by table_name,index_name,seq_in_index");
    }
};

TEST_F(SchemaTest, SixTablesColumnByColumnAndKeyByKey) {
    EXPECT_EQ(Columns(), kExpectedColumns);
    EXPECT_EQ(ScriptKeys(), kExpectedKeys);
    // Every one of the six tables must carry the latin1 collation.
    EXPECT_EQ(QueryRows("select table_name,table_collation from information_schema.tables "
                        "where table_schema=database()" +
                        kSixTables + " order by 1"),
              (std::vector<std::string>{"assortiment|latin1_swedish_ci", "bestelling|latin1_swedish_ci",
                                        "bestelregels|latin1_swedish_ci", "bestelserienrs|latin1_swedish_ci",
                                        "klantlijst|latin1_swedish_ci", "voorraad|latin1_swedish_ci"}));
    // The order number of `bestelling` must be auto-increment.
    EXPECT_EQ(QueryText("select extra from information_schema.columns where table_schema=database() "
                        "and table_name='bestelling' and column_name='bestelnummer'"),
              "auto_increment");
}

// Connecting makes a missing added table as the creation script does, and leaves one that
// exists as it is, rows and all.
TEST_F(SchemaTest, AddedTablesAreMadeAlikeByConnectingAndByTheScript) {
    // Includes `column_key`, so keys are compared along with the columns.
    const auto addedTables = [this] {
        return QueryRows(
            "select table_name,column_name,column_type,is_nullable,ifnull(column_default,'NULL'),column_key "
            "from information_schema.columns where table_schema=database() and table_name in "
            "('dagtelling','bezoekbestelling','bezoekartikel') order by table_name,ordinal_position");
    };
    const std::vector<std::string> byScript = addedTables();
    // The script makes 3, 4 and 6 columns in the three added tables, 13 in all.
    ASSERT_EQ(byScript.size(), 3u + 4u + 6u);
    for (const char* table : {"dagtelling", "bezoekbestelling", "bezoekartikel"})
        Exec(std::string("drop table ") + table);
    // All three tables are dropped, and connecting must recreate them identical to the script's
    // result.
    ASSERT_TRUE(ConnectFromSettings(dm));
    EXPECT_EQ(addedTables(), byScript);

    // A row put in an existing added table must survive both a new connection and a new run of the
    // creation script.
    Exec("insert into dagtelling values(4711,3,null)");
    ASSERT_TRUE(ConnectFromSettings(dm));
    CreateLocalDatabase(database.Name());
    EXPECT_EQ(QueryRows("select APN,aantal from dagtelling"), std::vector<std::string>{"4711|3"});
}

TEST_F(SchemaTest, LookupIndexesServeTheHotLookups) {
    EXPECT_EQ(QueryRows("select table_name,index_name,column_name from information_schema.statistics "
                        "where table_schema=database() and index_name like 'zivo%' "
                        "order by table_name,index_name,seq_in_index"),
              (std::vector<std::string>{
                  "assortiment|zivo_cat_subcat|cat", "assortiment|zivo_cat_subcat|subcat",
                  "assortiment|zivo_cat_subcat|APN", "assortiment|zivo_ean|ean", "bestelling|zivo_status_klant|status",
                  "bestelling|zivo_status_klant|klantnummer", "bestelregels|zivo_apn|APN",
                  "bestelregels|zivo_bestelnummer|bestelnummer", "bestelregels|zivo_bestelnummer|linenummer",
                  "bestelserienrs|zivo_bestelnummer|bestelnummer", "bestelserienrs|zivo_bestelnummer|linenummer"}));
}

// After a row is inserted and `voorraad` is replaced by a one-column table, the creation is run
// twice. Each run reports "klaar", the row stays, and the replaced table keeps its single column.
TEST_F(SchemaTest, RunningTheCreationTwiceKeepsRowsAndOtherTables) {
    Exec("insert into klantlijst (klantnummer,achternaam) values (12,'Jansen')");
    Exec("drop table voorraad");
    Exec("create table voorraad (x int) default charset=latin1");
    CreateLocalDatabase(database.Name());
    CreateLocalDatabase(database.Name());
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: klaar", "inform: klaar"}));
    EXPECT_EQ(QueryText("select achternaam from klantlijst where klantnummer=12"), "Jansen");
    // A table that exists with other columns is left as it is, and gets no index.
    EXPECT_EQ(QueryRows("select column_name from information_schema.columns where table_schema=database() "
                        "and table_name='voorraad'"),
              std::vector<std::string>{"x"});
}

// The back quote must reach the server as part of the name, so exactly one schema with that full
// name exists afterwards.
TEST_F(SchemaTest, DatabaseNameWithABackQuoteIsCreatedUnderExactlyThatName) {
    const std::string name = database.Name() + "`odd";
    CreateLocalDatabase(name);
    EXPECT_EQ(
        QueryInt("select count(*) from information_schema.schemata where schema_name='" + database.Name() + "`odd'"),
        1);
    // The name is quoted again for the drop, so the same odd name is removed.
    database.Admin().Execute("drop database " + QuoteIdentifier(name));
}

TEST_F(SchemaTest, FailingServerStopsTheCreationWithItsError) {
    // A socket path that does not exist makes the connection fail.
    Settings.SQLDB_Host = "/nonexistent/mysqld.sock";
    EXPECT_THROW(CreateLocalDatabase("whatever"), DatabaseError);
    // The creation throws before any message is shown.
    EXPECT_TRUE(person.events.empty());
}

// Wraps the name in back quotes and doubles each back quote inside it, so "a`b" becomes "`a``b`".
TEST(QuoteIdentifier, DoublesBackQuotes) {
    EXPECT_EQ(QuoteIdentifier("a`b"), "`a``b`");
    EXPECT_EQ(QuoteIdentifier("zivo"), "`zivo`");
}
