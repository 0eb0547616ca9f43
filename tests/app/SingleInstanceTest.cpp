/*
 * Tests the guard that allows one running copy per folder. ClaimExeFolder returns a FileLock, and
 * Held says whether the lock was obtained. ReasonNotToRun gives nullopt for a held lock and
 * otherwise the message shown before the program stops. Each test runs in a ScratchFolder, whose
 * path appears in the expected messages.
 */
#include "app/SingleInstance.h"
#include "context/Settings.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(SingleInstanceTest, ASecondCopyOnTheSameFolderIsToldAndTouchesNothingElse) {
    ScratchFolder folder;
    // `first` stays alive to the end of the test, so the second claim meets a lock that is still
    // held.
    const std::unique_ptr<FileLock> first = ClaimExeFolder();
    EXPECT_TRUE(first->Held());
    EXPECT_EQ(ReasonNotToRun(*first), std::nullopt);
    const std::unique_ptr<FileLock> second = ClaimExeFolder();
    EXPECT_FALSE(second->Held());
    EXPECT_EQ(ReasonNotToRun(*second), "ZIVOSales draait al vanuit " + folder.Path() +
                                           "/. Er kan maar een ZIVOSales tegelijk met deze gegevens werken; dit "
                                           "programma stopt.");
    // The lock file is the only entry allowed afterwards, so the refused claim must create nothing
    // else.
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        entries.push_back(entry.path().filename());
    EXPECT_EQ(entries, std::vector<std::string>{"ZIVOSales.lock"});
}

TEST(SingleInstanceTest, ACopyThatCannotTakeTheLockAtAllStopsTooAndSaysWhy) {
    ScratchFolder folder;
    const std::string lockPath = folder.File("ZIVOSales.lock");
    // A symlink that points at itself makes every open fail with a loop error, so the claim fails
    // for a reason other than a running copy; the message then carries the open error.
    std::filesystem::create_symlink(lockPath, lockPath);  // opens for nobody, not even root
    const std::unique_ptr<FileLock> lock = ClaimExeFolder();
    EXPECT_FALSE(lock->Held());
    EXPECT_EQ(ReasonNotToRun(*lock), "ZIVOSales kan niet nagaan of het al draait vanuit " + folder.Path() +
                                         "/: Cannot open " + lockPath +
                                         ": Too many levels of symbolic links. Er kan maar een ZIVOSales tegelijk "
                                         "met deze gegevens werken; dit programma stopt.");
}
