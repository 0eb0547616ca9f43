// Test fixtures over the real private MariaDB server that the test command starts
// (socket in ZIVO_TEST_MYSQL_SOCKET): a scratch executable folder, a fresh database per
// test made by the creation script, a connected data module and a fake person.
#pragma once

#include "context/Settings.h"
#include "store/Connection.h"
#include "store/SalesDM.h"
#include "support/FakePerson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The test server's socket; fails the test when the test command did not start one.
std::string TestServerSocket();

// A scratch folder that holds the executable's settings file and day folders, and is the
// working folder (log.txt) while it lives.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
    std::string previousWorkingFolder_;
};

// A database of its own on the test server, dropped again at the end.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    const std::string& Name() const { return name_; }
    Connection& Admin() { return admin_; }

private:
    std::string name_;
    Connection admin_;
};

// Settings that reach the test server as root (no password) and the given database.
TSettings TestServerSettings(const std::string& databaseName);

// The fixture of store and workflow tests: fresh tables, DMsales connected, Settings
// loaded from the scratch folder, no customer selected, the fake person installed.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement on the test database through a connection of its own.
    void Exec(const std::string& sql);
    // The first column of the first row as text ("" for null or no row).
    std::string QueryText(const std::string& sql);
    int QueryInt(const std::string& sql);
    // All rows, cells joined with "|" (null as "NULL").
    std::vector<std::string> QueryRows(const std::string& sql);
    // The day log's lines (without CR LF).
    std::vector<std::string> DayLogLines();

    // An order of the kind (levorderref) for the customer; status 1 is finished.
    void AddOrder(int number, int customer, const std::string& kind, const std::string& datum = "2024-03-05 09:00:00",
                  int status = 0);
    // An order line, with its batch codes.
    void AddLine(int order, int line, int apn, int quantity, const std::vector<std::string>& batchCodes = {});

    ScratchFolder folder;
    TestDatabase database;
    FakePerson person;
    TDMsales dm;
    Connection direct;
};

// Resets the process-wide state that tests change.
void ResetProcessState();
