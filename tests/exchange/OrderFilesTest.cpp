/*
 * Checks the files written when an order is finished. For each case a fresh order and its lines go
 * into the database, WriteFilesOf narrows the order list to that order and calls WriteOrderFiles,
 * and the whole test folder is compared with a stored golden set. Another test checks the XML
 * file's permission bits and the single day-log line. A table test pins how OrderKindFor maps a
 * kind text to its text, pickup branch and sign.
 */
#include "exchange/OrderFiles.h"
#include "support/GoldenFiles.h"
#include "support/VisitFixture.h"
#include "visit/CustomerSelection.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

class OrderFilesTest : public VisitTest {
protected:
    void WriteFilesOf(int order) {
        // Reopening the list on this one order first makes WriteOrderFiles write only that order's
        // files.
        ReopenOrderList("where bestelnummer=" + std::to_string(order));
        WriteOrderFiles();
    }
};

TEST_F(OrderFilesTest, WritesTheXmlOrderFileAndTheTextRecord) {
    struct Case {
        const char* golden;
        int order;
        const char* customer;
        const char* kind;
        const char* datum;
        std::vector<std::tuple<int, int, int, std::vector<std::string>>> lines;  // line, apn, quantity, batch codes
    };
    const Case cases[] = {
        {"order-files/restock", 17, "325", "restock", "2024-03-05 09:00:00", {{1, 4711, 3, {"L2405"}}}},
        // APN 42 without batch code, a line of quantity 0 passed over, two batch codes of which one is written.
        {"order-files/destroy-edges",
         21,
         "325",
         "destroy",
         "2024-03-04 17:30:00",
         {{1, 42, 2, {}}, {2, 99, 0, {}}, {3, 4711, 1, {"Z9", "L2405"}}}},
        {"order-files/delivery-unknown-customer",
         30,
         "999",
         "aanvul",
         "2024-03-05 08:00:00",
         {{1, 123456, 12345, {"Z9", "A1"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // The bestel folder is removed before each case, so the golden comparison sees only this
        // case's files.
        std::filesystem::remove_all(folder.File("bestel"));
        AddOrder(c.order, std::stoi(c.customer), c.kind, c.datum);
        // Each tuple gives the line number, APN, quantity and batch codes for AddLine.
        for (const auto& [line, apn, quantity, codes] : c.lines) AddLine(c.order, line, apn, quantity, codes);

        WriteFilesOf(c.order);

        // Compares the folder's contents with the stored file set named by golden.
        ExpectGoldenFiles(c.golden, folder.Path());
    }
}

TEST_F(OrderFilesTest, OnlyTheOwnerMayReadTheXmlFileAndTheTokenStaysOutOfTheDayLog) {
    AddOrder(17, 325, "restock");
    AddLine(17, 1, 4711, 3);
    WriteFilesOf(17);
    struct stat st {};
    ASSERT_EQ(::stat(folder.File("bestel/17.xml").c_str(), &st), 0);
    // 0600 grants read and write to the owner and nothing to anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(DayLogLines(),
              (std::vector<std::string>{
                  "20240305 10:00 Klaarmelden klant 325 bestelling 17 Retour 05-03-2024 (medewerker 7)"}));
    EXPECT_TRUE(person.events.empty());
}

TEST_F(OrderFilesTest, KindDecidesTextBranchAndSign) {
    struct Row {
        const char* kind;
        OrderKind expected;
    };
    // Matching is exact and case-sensitive: "Restock" and the empty text both give an empty text
    // and branch with a plus sign.
    const Row rows[] = {
        {"destroy", {"Vergoed", "12", true}},  {"restock", {"Retour", "12", true}},
        {"aanvul", {"Levering", "12", false}}, {"backorder", {"Backorder", "0", false}},
        {"Restock", {"", "", false}},          {"", {"", "", false}},
    };
    for (const Row& row : rows) {
        const OrderKind kind = OrderKindFor(row.kind);
        // All three fields are joined into one string, so a failing row shows them together.
        EXPECT_EQ(kind.text + "|" + kind.pickupBranch + "|" + (kind.negative ? "-" : "+"),
                  row.expected.text + "|" + row.expected.pickupBranch + "|" + (row.expected.negative ? "-" : "+"))
            << row.kind;
    }
}
