/*
 * Runs FinishCustomerOrders on a visit built in the test database and checks what it leaves: order
 * states through OrderStates, the files under bestel/ and its dated folder, the backup, the day
 * log and the dialog. The person's answers are queued with person.Answers before each call, and
 * person.events records each question and message in order, with its kind in front. In the
 * expected states the second field is 0 for an open order and 1 for a finished one.
 */
#include "base/PersonPort.h"
#include "context/Selection.h"
#include "exchange/FinishOrders.h"
#include "support/VisitFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// These are the exact texts the person port records. ask3 is the three-way question, answered Yes,
// No or Cancel.
const std::string kFinish = "ask: Bestellingen klaar melden voor deze klant?";
const std::string kBackorder =
    "ask3: Er is nog een backorder voor deze klant. Kies Yes voor opsturen naar het centrale magazijn, kies No voor "
    "weggooien, Cancel voor terug naar Beheer-Inzien.";
// This is asked only after No to the backorder question. Yes discards the backorder and No keeps
// it.
const std::string kSure = "ask: Weet u zeker dat u de backorder wilt weggooien?";
const std::string kNotFinished =
    "inform: De andere bestellingen worden nu ook NIET klaar gemeld, eerst moet er een beslissing komen over deze "
    "backorder!";
const std::string kDone = "inform: Klaar. Sluit af of selecteer een nieuwe klant.";
}  // namespace

class FinishOrdersTest : public VisitTest {
protected:
    // Every test starts with customer 325 selected, the customer AddVisit fills.
    void SetUp() override {
        VisitTest::SetUp();
        SelectedCustomer = 325;
    }
    // destroy 1, restock 2, backorder 3, aanvul 4 of customer 325; the backorder gets a line when asked.
    void AddVisit(bool backorderWithLines) {
        AddOrder(1, 325, "destroy");
        AddOrder(2, 325, "restock");
        AddOrder(3, 325, "backorder");
        AddOrder(4, 325, "aanvul");
        AddLine(1, 1, 4711, 2, {"L2405"});
        AddLine(2, 1, 42, 1);
        // Without this line the backorder is empty. As the first test shows, it is then finished
        // without a file and without the backorder question.
        if (backorderWithLines) AddLine(3, 1, 123456, 6);
        AddLine(4, 1, 123456, 5, {"Z9", "A1"});
    }
};

TEST_F(FinishOrdersTest, EmptyOrdersFinishWithoutFilesAndTheRestIsWrittenThenFinished) {
    AddVisit(false);
    // An order whose lines are all 0 is empty. Its lines are deleted, and it is finished with its
    // upload mark and no xml or txt file.
    Exec("update bestelregels set aantal=0 where bestelnummer=2");  // every line of the restock order is 0
    AddOrder(9, 40, "aanvul");                                      // another customer's open order
    person.Answers({Answer::Yes});

    FinishCustomerOrders();

    // Customer 40 is selected again and gets its missing visit orders 10 to 12.
    EXPECT_EQ(OrderStates(),
              (std::vector<std::string>{"1|1|-", "2|1|up", "3|1|up", "4|1|-", "9|0|-", "10|0|-", "11|0|-", "12|0|-"}));
    EXPECT_EQ(QueryInt("select count(*) from bestelregels where bestelnummer=2"), 0);
    for (const char* file : {"bestel/1.xml", "bestel/4.xml", "bestel/20240305/1.txt", "bestel/20240305/4.txt"})
        EXPECT_TRUE(Written(file)) << file;
    for (const char* file : {"bestel/2.xml", "bestel/3.xml", "bestel/20240305/2.txt", "bestel/20240305/3.txt"})
        EXPECT_FALSE(Written(file)) << file;
    // A destroy order is written with its quantity negated, so 2 becomes -2 in the xml and -0002
    // in the text file.
    EXPECT_NE(Read("bestel/1.xml").find("<Aantal>-2</Aantal>"), std::string::npos);
    EXPECT_NE(Read("bestel/20240305/1.txt").find("-0002  4711  L2405  Pindakaas 350g"), std::string::npos);

    // The backup holds the orders as they were before anything changed.
    const std::string backup = Read("bestel/20240305/Backup1000.txt");
    // The first line names the condition the orders were picked by. The file name carries the same
    // 10:00 as the log lines.
    EXPECT_EQ(backup.substr(0, backup.find("\r\n")),
              "20240305 10:00 Bestellingen klaar van where klantnummer= 325 and status= 0");
    // Order 2 is still in the backup with its 0 line, even though the finish deleted that line.
    EXPECT_NE(backup.find("Klant 325 bestelling 2 restock 05-03-2024\r\n0000 x 00042("), std::string::npos);

    const std::vector<std::string> log = DayLogLines();
    // Only the two orders that got files are logged, aanvul order 4 before destroy order 1.
    const std::vector<std::string> finishLines(log.begin(), log.begin() + 2);
    EXPECT_EQ(finishLines, (std::vector<std::string>{
                               "20240305 10:00 Klaarmelden klant 325 bestelling 4 Levering 05-03-2024 (medewerker 7)",
                               "20240305 10:00 Klaarmelden klant 325 bestelling 1 Vergoed 05-03-2024 (medewerker 7)"}));
    ASSERT_GE(person.events.size(), 3u);
    EXPECT_EQ(person.events[0], kFinish);
    EXPECT_EQ(person.events[1], kDone);
    EXPECT_EQ(SelectedCustomer, 40);
}

TEST_F(FinishOrdersTest, BackorderDecision) {
    struct Case {
        const char* name;
        std::initializer_list<Answer> answers;
        std::vector<std::string> events;
        std::vector<std::string> states;
        bool backorderFile;
    };
    // "no" refuses at the first question and nothing changes. "cancel" stops at the backorder and
    // leaves every order open. "send" and "keep after all" finish all four and write the backorder
    // file. "discard" finishes the backorder with its upload mark and no file.
    const Case cases[] = {
        {"no", {Answer::No}, {kFinish}, {"1|0|-", "2|0|-", "3|0|-", "4|0|-"}, false},
        {"cancel",
         {Answer::Yes, Answer::Cancel},
         {kFinish, kBackorder, kNotFinished},
         {"1|0|-", "2|0|-", "3|0|-", "4|0|-"},
         false},
        {"send", {Answer::Yes, Answer::Yes}, {kFinish, kBackorder, kDone}, {"1|1|-", "2|1|-", "3|1|-", "4|1|-"}, true},
        {"discard",
         {Answer::Yes, Answer::No, Answer::Yes},
         {kFinish, kBackorder, kSure, kDone},
         {"1|1|-", "2|1|-", "3|1|up", "4|1|-"},
         false},
        {"keep after all",
         {Answer::Yes, Answer::No, Answer::No},
         {kFinish, kBackorder, kSure, kDone},
         {"1|1|-", "2|1|-", "3|1|-", "4|1|-"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so orders, lines, batch codes and written files are cleared
        // before each case.
        Exec("delete from bestelling");
        Exec("delete from bestelregels");
        Exec("delete from bestelserienrs");
        std::filesystem::remove_all(folder.File("bestel"));
        SelectedCustomer = 325;
        person.events.clear();
        AddVisit(true);
        person.Answers(c.answers);

        FinishCustomerOrders();

        EXPECT_EQ(person.events, c.events);
        EXPECT_EQ(OrderStates(), c.states);
        EXPECT_EQ(QueryInt("select count(*) from bestelregels where bestelnummer=3"), 1);  // lines are kept
        EXPECT_EQ(Written("bestel/3.xml"), c.backorderFile);
        if (c.backorderFile) {
            EXPECT_NE(Read("bestel/3.xml").find("<afhalenfiliaal>0</afhalenfiliaal>\r\n"), std::string::npos);
        }
    }
}

TEST_F(FinishOrdersTest, AFailedFileLeavesTheOrdersOpenAndTheNextAttemptWritesEverythingAgain) {
    AddVisit(false);
    // A folder sitting where order 1's xml should go makes that write fail.
    std::filesystem::create_directories(folder.File("bestel/1.xml"));  // the destroy order's file cannot be made
    person.Answers({Answer::Yes});
    // RunGuarded returns false when the step ends in an error, and the person gets an "error: "
    // event.
    EXPECT_FALSE(RunGuarded(FinishCustomerOrders));
    ASSERT_EQ(person.events.size(), 2u);
    EXPECT_EQ(person.events[1].rfind("error: ", 0), 0u);
    // The empty backorder is already finished. Orders 1, 2 and 4 stay open, even though order 4's
    // file was written.
    EXPECT_EQ(OrderStates(), (std::vector<std::string>{"1|0|-", "2|0|-", "3|1|up", "4|0|-"}));
    EXPECT_TRUE(Written("bestel/4.xml"));  // written before the failure

    std::filesystem::remove(folder.File("bestel/1.xml"));
    // Changing order 4 before the retry shows its files are written anew, not kept from the failed
    // try.
    Exec("update bestelregels set aantal=7 where bestelnummer=4");
    person.Answers({Answer::Yes});
    FinishCustomerOrders();
    EXPECT_EQ(OrderStates(), (std::vector<std::string>{"1|1|-", "2|1|-", "3|1|up", "4|1|-"}));
    EXPECT_NE(Read("bestel/4.xml").find("<Aantal>7</Aantal>"), std::string::npos);
    EXPECT_NE(Read("bestel/20240305/4.txt").find("0007  123456  A1  Grootverpakking"), std::string::npos);
}

TEST_F(FinishOrdersTest, WithoutASelectedCustomerNothingChanges) {
    SelectedCustomer = -1;
    AddOrder(9, 40, "aanvul", "2024-03-05 09:00:00", 1);
    person.Answers({Answer::Yes});
    FinishCustomerOrders();
    // Without a selection the person is still asked and told it is done, yet nothing is finished.
    EXPECT_EQ(person.events, (std::vector<std::string>{kFinish, kDone}));
    EXPECT_EQ(OrderStates(), std::vector<std::string>{"9|1|-"});
    EXPECT_EQ(SelectedCustomer, -1);
}
