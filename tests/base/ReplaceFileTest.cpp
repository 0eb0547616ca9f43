/*
 * Tests ReplaceFileBytes, which puts new bytes in a file's place. Afterwards the file is the only
 * entry in the folder and has mode 0644. A failure throws FileError and leaves the folder as it
 * was, with no temporary file.
 */
#include "base/ReplaceFile.h"

#include "base/Errors.h"
#include "base/TextFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Sorted names of the entries, so a leftover temporary file would show up in the comparison.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zivo-replace-XXXXXX";
        folder = ::mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder;
};

TEST_F(ReplaceFileTest, TheNewBytesTakeTheOldFilesPlace) {
    const std::string path = folder + "/report.pdf";
    ReplaceFileBytes(path, "first");
    ReplaceFileBytes(path, "second, longer");
    EXPECT_EQ(ReadFileBytes(path), "second, longer");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"report.pdf"});
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A failure leaves what was there and no temporary file.
TEST_F(ReplaceFileTest, AFailureLeavesTheFolderAsItWas) {
    std::filesystem::create_directory(folder + "/taken");
    WriteFileBytes(folder + "/taken/inside", "kept");
    // One path lies in a missing folder and one is a directory with content; neither may be
    // replaced.
    for (const std::string& path : {folder + "/missing/report.pdf", folder + "/taken"}) {
        EXPECT_THROW(ReplaceFileBytes(path, "new"), FileError) << path;
        EXPECT_EQ(Entries(folder), std::vector<std::string>{"taken"}) << path;
    }
    EXPECT_EQ(ReadFileBytes(folder + "/taken/inside"), "kept");
}
