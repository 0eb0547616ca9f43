#include "app/SingleInstance.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(SingleInstanceTest, ASecondCopyOnTheSameFolderIsToldAndTouchesNothingElse) {
    ScratchFolder folder;
    const std::unique_ptr<FileLock> first = ClaimExeFolder();
    EXPECT_TRUE(first->Held());
    const std::unique_ptr<FileLock> second = ClaimExeFolder();
    EXPECT_FALSE(second->Held());
    EXPECT_TRUE(second->HeldElsewhere());
    EXPECT_EQ(AlreadyRunningText(), "ZIVOSales draait al vanuit " + folder.Path() +
                                        "/. Er kan maar een ZIVOSales tegelijk met deze gegevens werken; dit "
                                        "programma stopt.");
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        entries.push_back(entry.path().filename());
    EXPECT_EQ(entries, std::vector<std::string>{"ZIVOSales.lock"});
}
