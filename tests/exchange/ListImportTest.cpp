// Importing the downloaded article, customer and stock files into the real test server.
#include "base/Errors.h"
#include "base/TextFile.h"
#include "exchange/ListSync.h"
#include "exchange/TableImport.h"
#include "exchange/VanStockSync.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {
const std::string kHeader = "APN;merk;vendorpartnr;cat;subcat;omschrijving;7;8;9;10;11;status;verpakking;14;15;EAN\r\n";

std::string ArticleLine(int apn, const std::string& status, const std::string& ean, const std::string& name = "Cola") {
    return std::to_string(apn) + ";Merk;VP" + std::to_string(apn) + ";Dranken;Fris;" + name + ";7;8;9;10;11;" + status +
           ";\"Tray; 24\";14;15;" + ean + "\r\n";
}

std::string CustomerLine(const std::string& number, const std::string& name) {
    return number + "," + name +
           ",\"\"van\"\",NULL,\"\"Dorpsstraat\"\",\"\"12\"\",NULL,\"\"Utrecht\"\",\"\"1234AB\"\","
           "\"\"NL\"\",NULL,NULL,NULL,NULL,NULL\r\n";
}
}  // namespace

class ListImportTest : public StoreTest {
protected:
    void WriteExeFile(const std::string& path, const std::string& bytes) { WriteFileBytes(path, bytes); }
    std::vector<std::string> Articles() {
        return QueryRows(
            "select APN,vendorpartnr,omschrijving,merk,cat,subcat,ifnull(ean,'-'),tag from assortiment order by APN");
    }
};

TEST_F(ListImportTest, ArticlesReplaceTheTableLineByLine) {
    Exec("insert into assortiment values(1,'old','old','old','old','old','1','00')");
    WriteExeFile(AssortmentFilePath(),
                 kHeader + ArticleLine(4711, "EOL", "8712345678901") + ArticleLine(4712, "eol", "8712345678902") +
                     ArticleLine(4713, " EOL", "8712345678903") + ArticleLine(4711, "", "duplicate") + "\r\n" +
                     "not a number;x\r\n" + ArticleLine(4714, "", "8712345678904", std::string(255, 'n')) +
                     ArticleLine(4715, "", "87123456789012345") + ArticleLine(4716, "", "12", "Caf\xE9") +
                     "4717;M;V;C;S;O;7;8;9;10;11;EOL;\"Fris; 6 x 1,5 l\";14;15;8712345678917" + std::string(1, '\0'));
    ImportAssortment();
    EXPECT_EQ(Articles(), (std::vector<std::string>{"4711|VP4711|Cola|Merk|Dranken|Fris|8712345678901|ob",
                                                    "4712|VP4712|Cola|Merk|Dranken|Fris|8712345678902|00",
                                                    "4713|VP4713|Cola|Merk|Dranken|Fris|8712345678903|00",
                                                    "4716|VP4716|Caf\xE9|Merk|Dranken|Fris|12|00",
                                                    "4717|V|O|M|C|S|8712345678917|ob"}));
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Assortiment is opgehaald"}));
    ASSERT_FALSE(person.progress.empty());
    EXPECT_EQ(person.progress.front(), "Assortiment: 0 regels");
    EXPECT_EQ(person.progress.back(), "");
}

TEST_F(ListImportTest, OnlyTheZeroByteOfAnEmptyAnswerLeavesNoArticles) {
    Exec("insert into assortiment values(1,'old','old','old','old','old','1','00')");
    WriteExeFile(AssortmentFilePath(), std::string(1, '\0'));
    EXPECT_FALSE(CheckDownloadedFile(AssortmentFilePath()));
    ImportAssortment();
    EXPECT_EQ(QueryInt("select count(*) from assortiment"), 0);
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Assortiment is opgehaald"}));
}

TEST_F(ListImportTest, AFailedImportKeepsTheOldRows) {
    Exec("insert into assortiment values(1,'old','old','old','old','old','1','00')");
    EXPECT_FALSE(RunGuarded([] { ImportAssortment(); }));  // no file
    EXPECT_EQ(QueryInt("select count(*) from assortiment"), 1);
    ASSERT_EQ(person.events.size(), 1u);
    EXPECT_TRUE(person.events[0].starts_with("error: ")) << person.events[0];
    EXPECT_EQ(person.progress.back(), "");
}

TEST_F(ListImportTest, ManyArticlesGoInBatchesWithTheBadOnesPassedOver) {
    std::string file = kHeader;
    for (int apn = 1; apn <= 2500; ++apn) {
        file += ArticleLine(apn, apn % 100 == 0 ? "EOL" : "", std::to_string(870000 + apn));
        if (apn % 700 == 0)
            file += ArticleLine(apn, "", "duplicate") + ArticleLine(apn + 1, "", "x", std::string(300, 'x'));
    }
    WriteExeFile(AssortmentFilePath(), file + '\0');
    ImportAssortment();
    EXPECT_EQ(QueryInt("select count(*) from assortiment"), 2500);
    EXPECT_EQ(QueryInt("select count(*) from assortiment where tag='ob'"), 25);
    EXPECT_EQ(QueryInt("select count(*) from assortiment where ean=concat('',870000+APN) and omschrijving='Cola'"),
              2500);
}

TEST_F(ListImportTest, CustomersReadWithTheDoubledQuoteRule) {
    Exec("insert into klantlijst (klantnummer,achternaam) values(99,'Oud')");
    WriteExeFile(CustomerListFilePath(), CustomerLine("12", "\"\"Jansen\"\"") + CustomerLine("12", "\"\"Tweede\"\"") +
                                             CustomerLine("13", "\"\"O''Brien\"\"") + CustomerLine("14", "NULL") +
                                             CustomerLine("15", "\"\"" + std::string(101, 'x') + "\"\"") +
                                             CustomerLine("x", "\"\"Geen\"\"") + "16,\"\"Te kort\"\"\r\n" +
                                             CustomerLine("1000", "'Caf\xE9 de Hoek'") + "\r\n");
    ImportCustomerList();
    EXPECT_EQ(QueryRows("select klantnummer,achternaam,voorvoegsel,ifnull(voornaam,'-'),straatnaam,huisnummer,"
                        "plaats,postcode,land from klantlijst order by klantnummer"),
              (std::vector<std::string>{"12|Jansen|van|-|Dorpsstraat|12|Utrecht|1234AB|NL",
                                        "13|O'Brien|van|-|Dorpsstraat|12|Utrecht|1234AB|NL",
                                        "1000|Caf\xE9 de Hoek|van|-|Dorpsstraat|12|Utrecht|1234AB|NL"}));
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Klantinformatie is opgehaald"}));
}

TEST_F(ListImportTest, CheckDownloadedFileTellsWhyAFileCannotBeUsed) {
    EXPECT_TRUE(CheckDownloadedFile(CustomerListFilePath()));
    WriteExeFile(CustomerListFilePath(), "");
    EXPECT_TRUE(CheckDownloadedFile(CustomerListFilePath()));
    WriteExeFile(CustomerListFilePath(), "x");
    EXPECT_FALSE(CheckDownloadedFile(CustomerListFilePath()));
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: " + CustomerListFilePath() + " is niet gevonden.",
                                                       "inform: " + CustomerListFilePath() + " heeft grootte 0."}));
}

// The server's bulk load passes over a row its table cannot take, and says so only in a
// warning: the rows it took are counted, and fewer than were sent is a failed import.
TEST_F(ListImportTest, ABulkLoadThatTakesFewerRowsThanSentFailsAndKeepsTheOldRows) {
    Exec("create table proef (APN int not null, aantal int not null, unique key aantal (aantal))");
    Exec("insert into proef values(1,1)");
    {
        TableImport import("proef", 2, "Proef", TableImport::Rows::BulkLoaded);
        import.Offer(10, {SqlValue::Int(10), SqlValue::Int(5)}, true);
        import.Offer(11, {SqlValue::Int(11), SqlValue::Int(5)}, true);  // the same `aantal`
        try {
            import.Commit();
            ADD_FAILURE() << "the import passed over a row in silence";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(
                std::string(error.what()).rfind("De database nam 1 van de 2 regels voor proef op: Duplicate entry", 0),
                0u)
                << error.what();
        }
    }
    EXPECT_EQ(QueryRows("select * from proef"), (std::vector<std::string>{"1|1"}));
}
