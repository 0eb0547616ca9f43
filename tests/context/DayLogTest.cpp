/*
 * Tests the day log, the file LogVandaag.txt in a folder per date under bestel, with the clock
 * fixed so the stamps are known. Each line is a date and minute stamp, a blank and the message as
 * given, ended by CRLF. It also covers RunGuarded and the Clock formats.
 */
#include "base/Clock.h"
#include "base/PersonPort.h"
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "context/Settings.h"
#include "support/FakePerson.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

class DayLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        SetFixedClock(LocalTime{2024, 1, 31, 14, 5, 0});
        LoadSettings();
    }
    void TearDown() override { ResetProcessState(); }
    ScratchFolder folder;
};

TEST_F(DayLogTest, LineIsStampBlankAndMessageUnchanged) {
    CreateDayLogIfMissing();
    AppendDayLog("SetKlant 12, Jansen");
    AppendDayLog("insert into x\r\n");
    // The message's own line break is kept, so that line ends in two of them.
    EXPECT_EQ(ReadFileBytes(folder.File("bestel/20240131/LogVandaag.txt")),
              "20240131 14:05 SetKlant 12, Jansen\r\n20240131 14:05 insert into x\r\n\r\n");
}

TEST_F(DayLogTest, StartUpCreationKeepsAnExistingLog) {
    AppendFileBytes(DayLogPath(), "earlier\r\n");
    CreateDayLogIfMissing();
    EXPECT_EQ(ReadFileBytes(DayLogPath()), "earlier\r\n");
}

TEST_F(DayLogTest, DateChangedSinceStartUpMakesTheNewDayFolder) {
    // The date moved past midnight without a new start-up, yet the append still makes the new
    // day's folder.
    SetFixedClock(LocalTime{2024, 2, 1, 0, 1, 0});
    AppendDayLog("na middernacht");
    EXPECT_EQ(ReadFileBytes(folder.File("bestel/20240201/LogVandaag.txt")), "20240201 00:01 na middernacht\r\n");
}

TEST(GeneralErrorHandler, ShowsTheErrorTextAndEndsOnlyThatOperation) {
    FakePerson person;
    bool secondRan = false;
    // RunGuarded returns false for a thrown error and shows its text to the person, and a later
    // call still runs.
    EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("Table 'x' doesn't exist"); }));
    EXPECT_TRUE(RunGuarded([&] { secondRan = true; }));
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(person.events, std::vector<std::string>{"error: Table 'x' doesn't exist"});
}

TEST(Clock, FormatsAndDayArithmetic) {
    LocalTime t{2024, 3, 1, 9, 7, 0};
    EXPECT_EQ(FormatYmd(t), "20240301");
    EXPECT_EQ(FormatYmdHm(t), "20240301 09:07");
    EXPECT_EQ(FormatHhmm(t), "0907");
    EXPECT_EQ(FormatStamp12(t), "202403010907");
    EXPECT_EQ(FormatDmy(t), "01-03-2024");
    EXPECT_EQ(FormatYmd(AddDays(t, -2)), "20240228");
    // Day arithmetic crosses month ends and counts 29 February 2024.
    EXPECT_EQ(FormatYmd(AddDays(LocalTime{2024, 3, 10}, -7)), "20240303");
}
