/*
 * Tests TPicking, the logic behind the picking screen, without widgets. The screen's state fields
 * (scanText, quantity, tab, focus, button flags, order numbers) are set directly, and
 * CheckScannedArticle, RecordPick and ChangePickedLineQuantity are called as the form would call
 * them. The fixture puts 5 of article 123456 on the backorder (to-pick) order and 2 of 333333 on
 * the aanvul (picked) order, with stock only for 123456 and 222222. Tests compare order lines
 * ("line|apn|aantal"), batch codes and recorded questions and messages. Triggers make single
 * statements fail, which shows that a pick or a correction is undone as a whole.
 */
#include "base/TextFile.h"
#include "context/Selection.h"
#include "visit/Picking.h"
#include "visit/QuantityDialog.h"
#include "visit/VisitTest.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

class PickingTest : public VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        Exec(
            "insert into assortiment values"
            "(123456,'','Kaas',  '','Zuivel','Kaas','8712345678906','00'),"
            "(222222,'','Melk',  '','Zuivel','Melk','12345678905','00'),"
            "(333333,'','Yoghurt','','Zuivel','Yoghurt',null,'00')");
        // 333333 gets no stock row, so its available stock reads as 0.
        Exec("insert into voorraad values(123456,10),(222222,10)");
        SelectNewCustomer(12, "Jansen");
        toPick = OrderOfKind("backorder");
        picked = OrderOfKind("aanvul");
        Exec("insert into bestelregels values(" + std::to_string(toPick) + ",1,123456,5)");
        Exec("insert into bestelregels values(" + std::to_string(picked) + ",1,333333,2)");
        screen.FormShow();
    }
    void Scan(const std::string& code) {
        screen.scanText = code;
        // The argument true is passed as the form's scan handling does.
        screen.CheckScannedArticle(true);
    }
    Lines ToPickLines() { return OrderLines(toPick); }
    Lines PickedLines() { return OrderLines(picked); }
    Lines BatchCodes() {
        return QueryRows("select bestelnummer,linenummer,apn,serienummer from bestelserienrs order by linenummer");
    }
    void SetStock(int apn, int pieces) {
        Exec("replace into voorraad values(" + std::to_string(apn) + "," + std::to_string(pieces) + ")");
    }
    // Expected bestelserienrs row of the picked order: "order|line|apn|batch code".
    std::string BatchRow(int line, const std::string& apn, const std::string& code) {
        return std::to_string(picked) + "|" + std::to_string(line) + "|" + apn + "|" + code;
    }

    TPicking screen;
    int toPick = 0;
    int picked = 0;
};

// A tab and scan text set before FormShow are reset by it.
TEST_F(PickingTest, OpeningReadsTheOrdersAndStartsOnTheToPickTab) {
    screen.PageControlVerzamelgridsChange(PickingTab::Picked);
    screen.scanText = "123456";
    screen.FormShow();
    EXPECT_EQ(screen.title, "ZIVOSales // Verzamelen - " + SelectedCustomerText);
    EXPECT_EQ(screen.ToPickOrderNumber, std::to_string(toPick));
    EXPECT_EQ(screen.PickedOrderNumber, std::to_string(picked));
    EXPECT_EQ(screen.tab, PickingTab::ToPick);
    EXPECT_TRUE(screen.okEnabled);
    EXPECT_FALSE(screen.editEnabled);
    EXPECT_EQ(screen.quantity, 1);
    EXPECT_EQ(screen.scanText, "");
    EXPECT_EQ(screen.focus, FocusRequest::ScanField);
    // The to-pick list (cdsDBsDestroyIt) holds the backorder lines and the picked list
    // (cdsDBsBestelitems) the aanvul lines.
    EXPECT_EQ(Column(dm.cdsDBsDestroyIt, "apn"), Lines{"123456"});
    EXPECT_EQ(Column(dm.cdsDBsBestelitems, "apn"), Lines{"333333"});
}

// A scan only proposes the outstanding 5 and moves focus to the quantity.
TEST_F(PickingTest, AScanProposesTheOutstandingQuantityAndOkMovesItWithItsBatchCode) {
    Scan("123456");
    EXPECT_EQ(screen.quantity, 5);
    EXPECT_EQ(screen.focus, FocusRequest::QuantityField);
    EXPECT_TRUE(person.events.empty());
    EXPECT_EQ(PickedLines(), Lines{"1|333333|2"});  // a scan writes nothing

    // OK moves all 5. The emptied to-pick line is deleted, the picked order gets the next line
    // number, 2, and the whole scanned text is stored as its batch code.
    screen.RecordPick();
    EXPECT_TRUE(ToPickLines().empty());
    EXPECT_EQ(PickedLines(), (Lines{"1|333333|2", "2|123456|5"}));
    EXPECT_EQ(BatchCodes(), Lines{BatchRow(2, "123456", "123456")});
    EXPECT_EQ(screen.scanText, "");
    EXPECT_EQ(screen.quantity, 1);
    EXPECT_EQ(screen.focus, FocusRequest::ScanField);
    EXPECT_TRUE(dm.cdsDBsDestroyIt.IsEmpty());
    EXPECT_EQ(Column(dm.cdsDBsBestelitems, "apn"), (Lines{"123456", "333333"}));  // Kaas before Yoghurt
}

// Stock 3 is below the outstanding 5, so the scan asks. Yes proposes the 3 that are there, and
// picking them leaves 5 − 3 = 2 to pick.
TEST_F(PickingTest, ShortStockAsksAndYesProposesWhatIsThere) {
    SetStock(123456, 3);
    person.Answers({Answer::Yes});
    Scan("123456");
    EXPECT_EQ(person.events,
              Lines{"ask: Van dit product (APN 123456) zijn er maar 3 op voorraad. Toch doorgaan met uitleveren (zelf "
                    "juiste aantal invullen)?"});
    EXPECT_EQ(screen.quantity, 3);
    EXPECT_EQ(screen.focus, FocusRequest::QuantityField);
    screen.RecordPick();
    EXPECT_EQ(ToPickLines(), Lines{"1|123456|2"});
    EXPECT_EQ(PickedLines(), (Lines{"1|333333|2", "2|123456|3"}));
}

// No ends the scan: the quantity stays 1, focus returns to the scan field and no line changes.
TEST_F(PickingTest, ShortStockAndNoWritesNothing) {
    SetStock(123456, 3);
    person.Answers({Answer::No});
    Scan("123456");
    EXPECT_EQ(screen.quantity, 1);
    EXPECT_EQ(screen.focus, FocusRequest::ScanField);
    EXPECT_EQ(ToPickLines(), Lines{"1|123456|5"});
    EXPECT_EQ(PickedLines(), Lines{"1|333333|2"});
}

TEST_F(PickingTest, AvailableStockCountsEveryAanvulAndRestockOrder) {
    // 10 in the van; 3 picked here and 1 for a finished visit elsewhere; 1 taken back.
    Exec(
        "insert into bestelling values(90,13,now(),1,null,'aanvul',now()),(91,13,now(),1,null,'restock',null),"
        "(92,13,now(),1,null,'backorder',null)");
    Exec("insert into bestelregels values(" + std::to_string(picked) +
         ",2,123456,3),(90,1,123456,1),"
         "(91,1,123456,1),(92,1,123456,50)");
    // For 123456: 10 in stock, minus the 3 picked on this customer's aanvul order, minus 1 on
    // aanvul order 90, plus 1 on restock order 91, gives 7. The 50 on backorder 92 do not count,
    // and neither does order status.
    EXPECT_EQ(AvailableStock(123456), 7);
    EXPECT_EQ(AvailableStock(333333), 0);  // no stock row
    EXPECT_EQ(AvailableStock(999999), 0);  // not in the assortment

    // Raising the outstanding quantity to 8, above the 7 available, makes the scan ask, and the
    // question names 7.
    Exec("update bestelregels set aantal=8 where bestelnummer=" + std::to_string(toPick));
    screen.FormShow();
    person.Answers({Answer::No});
    Scan("123456");
    EXPECT_EQ(person.events.at(0),
              "ask: Van dit product (APN 123456) zijn er maar 7 op voorraad. Toch doorgaan met uitleveren (zelf "
              "juiste aantal invullen)?");
}

// Picking 3 and then 2 of 8 leaves 3 to pick. Each pick adds its own picked line (2 and 3) with
// its own batch code, the whole scanned text including the part after the blank.
TEST_F(PickingTest, FiveOfEightInTwoScansWithTwoBatchCodes) {
    Exec("update bestelregels set aantal=8 where bestelnummer=" + std::to_string(toPick));
    screen.FormShow();
    for (const auto& [code, quantity] : {std::pair{"123456 LOT1", 3}, std::pair{"123456 LOT2", 2}}) {
        Scan(code);
        screen.quantity = quantity;
        screen.RecordPick();
    }
    EXPECT_EQ(ToPickLines(), Lines{"1|123456|3"});
    EXPECT_EQ(PickedLines(), (Lines{"1|333333|2", "2|123456|3", "3|123456|2"}));
    EXPECT_EQ(BatchCodes(), (Lines{BatchRow(2, "123456", "123456 LOT1"), BatchRow(3, "123456", "123456 LOT2")}));
}

// Each refusal informs once and changes no line. Asking for more than outstanding sets the
// quantity to the outstanding amount (6 becomes 5), while other refusals keep the entered
// quantity.
TEST_F(PickingTest, OkRefusesWhatMayNotBePicked) {
    struct Case {
        std::string code;
        int outstanding;
        int quantity;
        std::string message;
        int quantityAfter;
    };
    const Case cases[] = {
        {"222222", 5, 1, "Dit product (APN 222222) moest niet meer gepakt worden.", 1},
        {"123456", 5, 6, "Van dit product (APN 123456) moesten er maar 5 gepakt worden.", 5},
        {"123456", 5, -1, "Een aantal kleiner dan 0 kan niet", -1},
        // A to-pick line made negative by a correction cannot be picked.
        {"123456", -2, -2, "Een aantal kleiner dan 0 kan niet", -2},
        {"123456", -2, 0, "Van dit product (APN 123456) moesten er maar -2 gepakt worden.", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Exec("update bestelregels set aantal=" + std::to_string(c.outstanding) +
             " where bestelnummer=" + std::to_string(toPick));
        screen.FormShow();
        person.events.clear();
        screen.scanText = c.code;
        screen.quantity = c.quantity;
        screen.RecordPick();
        EXPECT_EQ(person.events, Lines{"inform: " + c.message});
        EXPECT_EQ(screen.quantity, c.quantityAfter);
        EXPECT_EQ(ToPickLines(), Lines{"1|123456|" + std::to_string(c.outstanding)});
        EXPECT_EQ(PickedLines(), Lines{"1|333333|2"});
    }
}

// Quantity 0 is accepted. The to-pick line stays 5, and the picked order gets a line of 0 with its
// batch code.
TEST_F(PickingTest, QuantityZeroKeepsTheToPickLineAndAddsAnEmptyPickedLine) {
    screen.scanText = "123456";
    screen.quantity = 0;
    screen.RecordPick();
    EXPECT_EQ(ToPickLines(), Lines{"1|123456|5"});
    EXPECT_EQ(PickedLines(), (Lines{"1|333333|2", "2|123456|0"}));
    EXPECT_EQ(BatchCodes(), Lines{BatchRow(2, "123456", "123456")});
}

// The 20-character code carries EAN 8712345678906 in characters 3 to 15, which finds article
// 123456. The full 20 characters are kept as batch code.
TEST_F(PickingTest, ALongCodeIsFoundByItsEanAndKeptWholeAsTheBatchCode) {
    const std::string code =
        "010"
        "8712345678906"
        "1724";  // 20 characters
    Scan(code);
    EXPECT_EQ(screen.quantity, 5);
    screen.RecordPick();
    EXPECT_EQ(PickedLines(), (Lines{"1|333333|2", "2|123456|5"}));
    EXPECT_EQ(BatchCodes(), Lines{BatchRow(2, "123456", code)});
}

// Codes up to 14 characters are read as a number and give their first six digits (8712345678906
// gives 871234). Codes of 16 characters give the EAN at characters 3 to 15. EANs are compared as
// numbers, so 0012345678905 matches 012345678905 and 12345678905. Among matches, category then
// subcategory decides, so category "Aaa" (444444) comes first.
TEST_F(PickingTest, ScanTextsBecomeArticleNumbers) {
    Exec(
        "insert into assortiment values(444444,'','Boter','','Aaa','Boter','012345678905','00'),"
        "(555555,'','Vla','','Zuivel','Vla','12345678905','00'),(666666,'','Ei','','Zuivel','Ei','','00')");
    const std::pair<std::string, int> cases[] = {
        {"123456", 123456},
        {"8712345678906", 871234},     // 13 digits alone: a short code
        {"12345678901234", 123456},    // 14 characters: still short
        {"0108712345678906", 123456},  // 16 characters: EAN
        {"010"
         "0012345678905"
         "17",
         444444},  // leading zeros do not count; first by category
        {"010"
         "0000000000000"
         "17",
         0},  // no article has this EAN
        {"010"
         "9999999999999"
         "17",
         0},
    };
    for (const auto& [code, apn] : cases) {
        screen.scanText = code;
        EXPECT_EQ(screen.ApnFromScan(), std::optional<int>(apn)) << code;
    }
    // With Boter gone, Melk and Vla share category Zuivel, and subcategory Melk sorts before Vla,
    // giving 222222.
    EXPECT_EQ(ApnOfEan(12345678905), 444444);
    Exec("delete from assortiment where apn=444444");
    EXPECT_EQ(ApnOfEan(12345678905), 222222);  // Zuivel/Melk before Zuivel/Vla
    EXPECT_TRUE(person.events.empty());
}

// A code that is not a number is refused the same way by a scan and by OK: one message, the
// quantity of 4 kept, focus back on the scan field, no line changed.
TEST_F(PickingTest, AScanThatIsNoNumberEndsWithAMessageAndChangesNothing) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "De gescande code is geen artikelnummer: '' is geen geheel getal."},
        {"12a456", "De gescande code is geen artikelnummer: '12a456' is geen geheel getal."},
        {"010871234X678906", "De gescande code bevat geen EAN: '871234X678906' is geen getal."},
    };
    for (const auto& [code, message] : cases) {
        for (bool ok : {false, true}) {
            person.events.clear();
            screen.scanText = code;
            screen.quantity = 4;
            if (ok)
                screen.RecordPick();
            else
                screen.CheckScannedArticle(true);
            EXPECT_EQ(person.events, Lines{"inform: " + message});
            EXPECT_EQ(screen.quantity, 4);
            EXPECT_EQ(screen.focus, FocusRequest::ScanField);
        }
    }
    EXPECT_EQ(ToPickLines(), Lines{"1|123456|5"});
    EXPECT_EQ(PickedLines(), Lines{"1|333333|2"});
}

// 3 + 13 + 34 = 50 characters fit the batch code column. One more character is refused before
// anything is written, while exactly 50 is stored whole.
TEST_F(PickingTest, ACodeLongerThanTheBatchCodeColumnIsRefused) {
    const std::string fits =
        "010"
        "8712345678906" +
        std::string(34, '9');  // 50 characters
    screen.scanText = fits + "9";
    screen.quantity = 5;
    screen.RecordPick();
    EXPECT_EQ(person.events,
              Lines{"inform: De gescande code is langer dan 50 tekens en kan niet als batchcode bewaard worden."});
    EXPECT_EQ(ToPickLines(), Lines{"1|123456|5"});
    EXPECT_TRUE(BatchCodes().empty());

    screen.scanText = fits;
    screen.RecordPick();
    EXPECT_EQ(BatchCodes(), Lines{BatchRow(2, "123456", fits)});
}

// Each case is both scanned and then picked, and each call gives one refusal naming the
// character's decimal code: 0x1D is 29, tab is 9, 0x7F is 127. Byte 0x85 is reported as 133, so
// the byte is read as unsigned.
TEST_F(PickingTest, ACodeWithAControlCharacterIsRefusedBeforeAnythingIsWritten) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"010"
         "8712345678906"
         "10L2405\x1D"
         "17240101",
         29},  // GS1 parts apart by the group separator
        {"123456\t", 9},
        {"123456\x7F", 127},
        {"123456\x85", 133},
    };
    for (const auto& [code, character] : cases) {
        person.events.clear();
        Scan(code);
        screen.scanText = code;
        screen.quantity = 5;
        screen.RecordPick();
        const std::string refusal = "inform: De gescande code bevat een stuurteken (tekencode " +
                                    std::to_string(character) + ") en wordt niet gebruikt.";
        EXPECT_EQ(person.events, (Lines{refusal, refusal}));
        EXPECT_EQ(screen.focus, FocusRequest::ScanField);
    }
    EXPECT_EQ(ToPickLines(), Lines{"1|123456|5"});
    EXPECT_EQ(PickedLines(), Lines{"1|333333|2"});
    EXPECT_TRUE(BatchCodes().empty());
}

TEST_F(PickingTest, AFailingLineNumberReadWritesNothing) {
    // With no picked order number, reading the next picked line number fails.
    screen.PickedOrderNumber = "";  // the read of the next picked line number fails
    screen.scanText = "123456";
    screen.quantity = 5;
    // RunGuarded reports false for the failed pick, and no row of any table changed.
    EXPECT_FALSE(RunGuarded([&] { screen.RecordPick(); }));
    EXPECT_EQ(ToPickLines(), Lines{"1|123456|5"});
    EXPECT_EQ(QueryInt("select count(*) from bestelregels"), 2);
    EXPECT_TRUE(BatchCodes().empty());
}

// A trigger refuses one of the pick's three statements in turn. The message and the last log entry
// name that statement as sent, with CRLF line ends and the :serienummer placeholder. All of the
// pick is undone.
TEST_F(PickingTest, APickIsOneStepAFailingStatementUndoesItAll) {
    struct Case {
        std::string trigger;  // makes the server refuse one statement of the pick
        std::string failing;  // the statement the message names
    };
    const std::string pickedKey = std::to_string(picked) + ",2,123456";
    const Case cases[] = {
        {"before delete on bestelregels",
         "delete from bestelregels \r\n where bestelnummer=" + std::to_string(toPick) + " and linenummer=1\r\n"},
        {"before insert on bestelregels", "insert into bestelregels values(" + pickedKey + ",5)\r\n"},
        {"before insert on bestelserienrs", "insert into bestelserienrs values(" + pickedKey + ",:serienummer)\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        Exec("create trigger refuse " + c.trigger + " for each row signal sqlstate '45000' set message_text='nee'");
        person.events.clear();
        Scan("123456");
        screen.RecordPick();
        Exec("drop trigger refuse");

        EXPECT_EQ(person.events, Lines{"inform: Probleem met " + c.failing});
        EXPECT_EQ(ReadFileBytes("log.txt").substr(ReadFileBytes("log.txt").rfind("Probleem met ")),
                  "Probleem met " + c.failing + "\r\n");
        EXPECT_EQ(ToPickLines(), Lines{"1|123456|5"});
        EXPECT_EQ(PickedLines(), Lines{"1|333333|2"});
        EXPECT_TRUE(BatchCodes().empty());
    }
}

// Corrects a picked line of 5 through the quantity dialog.
class PickedLineCorrectionTest : public PickingTest {
protected:
    // Picks 5 of the article's 5 (or of 6, leaving 1 to pick) as line 2 of the picked order.
    void PickFive(int outstanding) {
        Exec("update bestelregels set aantal=" + std::to_string(outstanding) +
             " where bestelnummer=" + std::to_string(toPick));
        screen.FormShow();
        Scan("123456");
        screen.quantity = 5;
        screen.RecordPick();
        screen.PageControlVerzamelgridsChange(PickingTab::Picked);
        ASSERT_TRUE(dm.cdsDBsBestelitems.Locate("apn", "123456"));
    }
    void Correct(int newQuantity) {
        // The hook checks that the dialog opens on the current 5, sets the new quantity and
        // confirms it.
        person.OnShow(Screen::NewAantal, [this, newQuantity] {
            EXPECT_EQ(person.Shown<TQuantityDialog>().title,
                      "ZIVOSales // Nieuw aantal voor APN 123456 uit aanvul-bestelling");
            EXPECT_EQ(person.Shown<TQuantityDialog>().quantity, 5);
            person.Shown<TQuantityDialog>().quantity = newQuantity;
            person.Shown<TQuantityDialog>().Confirm();
        });
        screen.ChangePickedLineQuantity();
    }
};

TEST_F(PickedLineCorrectionTest, TheDifferenceGoesBackOntoTheToPickList) {
    struct Case {
        int outstanding;
        int newQuantity;
        Lines toPick;
        Lines picked;
        size_t batchCodes;
    };
    const Case cases[] = {
        {6, 3, {"1|123456|3"}, {"1|333333|2", "2|123456|3"}, 1},
        {5, 3, {"1|123456|2"}, {"1|333333|2", "2|123456|3"}, 1},  // picked completely: a new to-pick line
        {5, 0, {"1|123456|5"}, {"1|333333|2"}, 0},
        {6, 7, {"1|123456|-1"}, {"1|333333|2", "2|123456|7"}, 1},
        {5, 7, {"1|123456|-2"}, {"1|333333|2", "2|123456|7"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outstanding) + " to pick, 5 -> " + std::to_string(c.newQuantity));
        Exec("delete from bestelregels where apn=123456");
        Exec("delete from bestelserienrs");
        Exec("insert into bestelregels values(" + std::to_string(toPick) + ",1,123456,0)");
        PickFive(c.outstanding);
        Correct(c.newQuantity);
        EXPECT_EQ(ToPickLines(), c.toPick);
        EXPECT_EQ(PickedLines(), c.picked);
        EXPECT_EQ(BatchCodes().size(), c.batchCodes);
        // A negative to-pick line is listed; only lines of 0 are hidden.
        EXPECT_EQ(Column(dm.cdsDBsDestroyIt, "aantal"), Lines{c.toPick[0].substr(c.toPick[0].rfind('|') + 1)});
    }
}

TEST_F(PickedLineCorrectionTest, ACorrectionIsOneStepAFailingStatementUndoesItAll) {
    struct Case {
        int newQuantity;
        std::string trigger;  // makes the server refuse one statement of the correction
        std::string failing;  // the statement the message names
    };
    const std::string pickedLine = " where bestelnummer=" + std::to_string(picked) + " and linenummer=2\r\n";
    // Each trigger refuses only the statement the case targets. The message follows the dialog's
    // show event, and the lines and batch code are left as they were after the pick.
    const Case cases[] = {
        {3, "before update on bestelregels for each row begin if old.bestelnummer=" + std::to_string(picked),
         "update bestelregels set aantal=3\r\n" + pickedLine},
        {3, "before insert on bestelregels for each row begin if new.bestelnummer=" + std::to_string(toPick),
         "insert into bestelregels values(" + std::to_string(toPick) + ",1,123456,2)\r\n"},
        {0, "before delete on bestelserienrs for each row begin if true",
         "delete from bestelserienrs\r\n" + pickedLine},
        {0, "before delete on bestelregels for each row begin if true", "delete from bestelregels\r\n" + pickedLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        Exec("delete from bestelregels where apn=123456");
        Exec("delete from bestelserienrs");
        Exec("insert into bestelregels values(" + std::to_string(toPick) + ",1,123456,0)");
        PickFive(5);
        Exec("create trigger refuse " + c.trigger +
             " then signal sqlstate '45000' set message_text='nee'; end if; end");
        person.events.clear();
        Correct(c.newQuantity);
        Exec("drop trigger refuse");

        EXPECT_EQ(person.events, (Lines{"show: " + std::to_string(static_cast<int>(Screen::NewAantal)),
                                        "inform: Probleem met " + c.failing}));
        EXPECT_TRUE(ToPickLines().empty());
        EXPECT_EQ(PickedLines(), (Lines{"1|333333|2", "2|123456|5"}));
        EXPECT_EQ(BatchCodes().size(), 1u);
    }
}

// The hook neither changes the quantity nor confirms, as Terug in the dialog does, so nothing
// changes.
TEST_F(PickedLineCorrectionTest, TerugChangesNothing) {
    PickFive(5);
    person.OnShow(Screen::NewAantal, [this] {});
    screen.ChangePickedLineQuantity();
    EXPECT_TRUE(ToPickLines().empty());
    EXPECT_EQ(PickedLines(), (Lines{"1|333333|2", "2|123456|5"}));
}

// With the picked list empty, Wijzig shows no dialog and creates no line with apn 0.
TEST_F(PickingTest, WijzigOnAnEmptyPickedListDoesNothing) {
    Exec("delete from bestelregels where bestelnummer=" + std::to_string(picked));
    screen.FormShow();
    screen.ChangePickedLineQuantity();
    EXPECT_TRUE(person.events.empty());
    EXPECT_EQ(ToPickLines(), Lines{"1|123456|5"});
    EXPECT_EQ(QueryInt("select count(*) from bestelregels where apn=0"), 0);
}

TEST_F(PickingTest, AMissingAanvulOrderIsMadeBeforeAnythingIsPicked) {
    Exec("delete from bestelregels where bestelnummer=" + std::to_string(picked));
    Exec("delete from bestelling where bestelnummer=" + std::to_string(picked));
    screen.FormShow();
    const int remade = OrderOfKind("aanvul");
    EXPECT_EQ(screen.PickedOrderNumber, std::to_string(remade));
    Scan("123456");
    screen.RecordPick();
    EXPECT_EQ(OrderLines(remade), Lines{"1|123456|5"});
}

// The sound and the flash come with the box that explains them, not after it is closed.
TEST_F(PickingTest, EachScanAndPickTellsWhetherItWasBookedBeforeAnyBox) {
    // The callback records "told" into the same event list as the questions and messages, so the
    // expected lists show their order. When the database refuses the picked line, the problem
    // message comes before "told: not booked".
    screen.scanBooked = [&](bool booked) { person.events.push_back(booked ? "told: booked" : "told: not booked"); };
    struct Case {
        const char* what;
        std::function<void()> act;
        Lines events;
    };
    const auto pick = [&](const std::string& code, int quantity) {
        screen.scanText = code;
        screen.quantity = quantity;
        screen.RecordPick();
    };
    const Case cases[] = {
        {"scan", [&] { Scan("123456"); }, {"told: booked"}},
        {"not to pick",
         [&] { Scan("999999"); },
         {"told: not booked", "inform: Dit product (APN 999999) moest niet meer gepakt worden."}},
        {"no article number",
         [&] { Scan("12a456"); },
         {"told: not booked", "inform: De gescande code is geen artikelnummer: '12a456' is geen geheel getal."}},
        {"too long",
         [&] { Scan(std::string(51, '1')); },
         {"told: not booked",
          "inform: De gescande code is langer dan 50 tekens en kan niet als batchcode bewaard worden."}},
        {"short stock, No",
         [&] {
             SetStock(123456, 3);
             person.Answers({Answer::No});
             Scan("123456");
             // Stock is restored so the later cases are not short.
             SetStock(123456, 10);
         },
         {"told: not booked",
          "ask: Van dit product (APN 123456) zijn er maar 3 op voorraad. Toch doorgaan met "
          "uitleveren (zelf juiste aantal invullen)?"}},
        {"OK, too many",
         [&] { pick("123456", 9); },
         {"told: not booked", "inform: Van dit product (APN 123456) moesten er maar 5 gepakt worden."}},
        {"OK, below 0", [&] { pick("123456", -1); }, {"told: not booked", "inform: Een aantal kleiner dan 0 kan niet"}},
        {"OK", [&] { pick("123456", 2); }, {"told: booked"}},
        {"OK, picked line refused",
         [&] {
             Exec(
                 "create trigger weiger_insert before insert on bestelserienrs for each row"
                 " signal sqlstate '45000' set message_text='geweigerd'");
             pick("123456", 1);
         },
         {"inform: Probleem met insert into bestelserienrs values(" + std::to_string(picked) +
              ",3,123456,:serienummer)\r\n",
          "told: not booked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        person.events.clear();
        c.act();
        EXPECT_EQ(person.events, c.events);
    }
}

// A pick or a correction changes the two lists in place; after every step both lists,
// their cursors and the batch codes are what reading them again gives.
class PickingInPlaceTest : public PickingTest {
protected:
    void SetUp() override {
        PickingTest::SetUp();
        // Descriptions that the server's order sets apart from a plain byte order: case,
        // accents, a trailing blank, a tab, an article missing from the assortment.
        Exec(
            "insert into assortiment (APN,omschrijving,cat,subcat) values"
            "(501,'appel','Fruit','Appels'),(502,'Appel ','fruit','appels'),(503,'\xc9"
            "clair','Bakkerij','Gebak'),"
            "(504,'eclair','Bakkerij','Gebak'),(505,'Noten\t','Bakkerij','Gebak'),(506,'Noten','Bakkerij','Gebak'),"
            "(507,'Zout','bakkerij','Gebak')");
        int line = 2;
        for (const int apn : {507, 506, 505, 504, 503, 502, 501, 501, 999001})
            Exec("insert into bestelregels values(" + std::to_string(toPick) + "," + std::to_string(line++) + "," +
                 std::to_string(apn) + ",4)");
        screen.FormShow();
    }
    // The list and its cursor as shown, beside what reading its query now gives.
    void ExpectAsRead(RowList& list) {
        SCOPED_TRACE(list.Name());
        // A correction whose article left the picked list closes the batch codes, as the
        // failed search for it after reading the lists again does.
        if (!list.Active()) return;
        // A mismatch in order or content between the kept rows and a fresh read fails here, for
        // example in how descriptions with case, accents or a trailing blank sort.
        EXPECT_EQ(RenderRows(list.Data()), RenderRows(list.Query().TakeResult()));
    }
    // A pick straight through OK, with no scan first.
    void Pick(int apn, int quantity) {
        screen.scanText = std::to_string(apn);
        screen.quantity = quantity;
        screen.RecordPick();
    }
    void Correct(int apn, int quantity) {
        // The correction acts on the picked line under the cursor, so the cursor is moved to the
        // article first.
        ASSERT_TRUE(dm.cdsDBsBestelitems.Locate("apn", std::to_string(apn)));
        person.OnShow(Screen::NewAantal, [this, quantity] {
            person.Shown<TQuantityDialog>().quantity = quantity;
            person.Shown<TQuantityDialog>().Confirm();
        });
        screen.ChangePickedLineQuantity();
    }
};

TEST_F(PickingInPlaceTest, PicksAndCorrectionsShowWhatReadingTheListsAgainShows) {
    struct Step {
        const char* what;
        bool correct;
        int apn;
        int quantity;
        std::string cursorApn;  // where a correction leaves both lists; a pick leaves them on their first row
    };
    // The steps run in order on shared data. 501's first line of 4 is emptied by 1 + 3, then its
    // second line by 4, and later corrections work on lines picked by earlier steps.
    const Step steps[] = {
        {"a part of a line", false, 501, 1, ""},
        {"the rest of it", false, 501, 3, ""},
        {"the article's second line", false, 501, 4, ""},
        {"an article missing from the assortment", false, 999001, 2, ""},
        {"a description with a trailing blank", false, 502, 4, ""},
        {"an accented description", false, 503, 4, ""},
        {"its unaccented twin", false, 504, 2, ""},
        {"a description ending in a tab", false, 505, 4, ""},
        {"a category in small letters", false, 507, 4, ""},
        {"nothing at all", false, 506, 0, ""},
        {"a correction down, back onto the to-pick line", true, 504, 1, "504"},
        {"a correction down, onto a new to-pick line", true, 505, 3, "505"},
        {"a correction up, as a to-pick line below 0", true, 507, 6, "507"},
        {"a correction to nothing", true, 502, 0, "502"},
        {"a correction of the missing article", true, 999001, 5, "999001"},
        {"the difference put back, picked again", false, 505, 1, ""},
        {"a pick after the corrections", false, 506, 4, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.correct)
            Correct(step.apn, step.quantity);
        else
            Pick(step.apn, step.quantity);
        // Every step must be accepted: no step may raise an inform message.
        for (const std::string& event : person.events) EXPECT_FALSE(event.starts_with("inform")) << event;
        person.events.clear();
        for (RowList* list : {&dm.cdsDBsDestroyIt, &dm.cdsDBsBestelitems, &dm.cdsDBsBestelSN}) ExpectAsRead(*list);
        for (RowList* list : {&dm.cdsDBsDestroyIt, &dm.cdsDBsBestelitems}) {
            const Lines apns = Column(*list, "apn");
            // For a pick, cursorApn is empty and not found, so the expected cursor is row 0. For a
            // correction it is the row index of the corrected article in each list.
            const auto found = std::find(apns.begin(), apns.end(), step.cursorApn);
            EXPECT_EQ(list->RecNo(), found == apns.end() ? 0 : found - apns.begin()) << list->Name();
        }
    }
}
