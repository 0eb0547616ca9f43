#include "base/Errors.h"
#include "base/TextFile.h"
#include "support/TestDatabase.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {
int Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

int Umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<int>(mask);
}

// The names in the folder, so that a leftover temporary file shows.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class TextFileTest : public ::testing::Test {
protected:
    void TearDown() override { InjectFileWriteFaults(nullptr); }
    std::string Path(const std::string& name) { return folder.File(name); }
    ScratchFolder folder;
};
}  // namespace

TEST_F(TextFileTest, ReplacementIsWholeAndKeepsTheModeItIsAskedFor) {
    struct Case {
        bool ownerOnly;
        int earlierMode;  // of a file that is already there; 0: none
        int mode;
    };
    const int plain = 0644 & ~Umask();
    for (const Case& c :
         {Case{false, 0, plain}, Case{true, 0, 0600}, Case{true, 0644, 0600}, Case{false, 0600, plain}}) {
        const std::string path = Path("file.txt");
        std::filesystem::remove(path);
        if (c.earlierMode) {
            WriteFileBytes(path, "an earlier, longer text\r\n");
            ::chmod(path.c_str(), static_cast<mode_t>(c.earlierMode));
        }
        WriteFileBytes(path, "new\r\n", c.ownerOnly);
        EXPECT_EQ(ReadFileBytes(path), "new\r\n");
        EXPECT_EQ(Mode(path), c.mode) << c.ownerOnly << " " << c.earlierMode;
        EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"file.txt"});
    }
}

TEST_F(TextFileTest, AWriteThatFailsLeavesTheEarlierFileAndNoTemporaryOne) {
    const std::string path = Path("settings.ini");
    WriteFileBytes(path, "[Main]\r\npersnr=7\r\n", true);
    FileWriteFaults faults{.failAt = 1};
    InjectFileWriteFaults(&faults);
    EXPECT_THROW(WriteFileBytes(path, "[Main]\r\npersnr=8\r\nfiltoken=abc\r\n", true), FileError);
    InjectFileWriteFaults(nullptr);
    EXPECT_EQ(ReadFileBytes(path), "[Main]\r\npersnr=7\r\n");
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"settings.ini"});

    EXPECT_THROW(WriteFileBytes(Path("missing/file.txt"), "x"), FileError);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"settings.ini"});
}

TEST_F(TextFileTest, TheSeamCountsEveryWriteAndFailsOnlyTheOneAskedFor) {
    const std::vector<std::function<void()>> writes = {
        [&] { WriteFileBytes(Path("a.txt"), "a\r\n"); },
        [&] { CreateFileDurably(Path("mark")); },
        [&] { AppendFileBytes(Path("log.txt"), "line\r\n"); },
        [&] { MoveFileNoReplace(Path("a.txt"), Path("b.txt")); },
        [&] { RemoveFile(Path("b.txt")); },
    };
    for (int failAt = 1; failAt <= 5; ++failAt) {
        std::filesystem::remove(Path("mark"));
        std::filesystem::remove(Path("a.txt"));
        std::filesystem::remove(Path("b.txt"));
        std::filesystem::remove(Path("log.txt"));
        FileWriteFaults faults{.failAt = failAt};
        InjectFileWriteFaults(&faults);
        int failed = 0;
        for (size_t i = 0; i < writes.size(); ++i) {
            try {
                writes[i]();
            } catch (const FileError&) {
                failed = static_cast<int>(i) + 1;
                break;
            }
        }
        InjectFileWriteFaults(nullptr);
        EXPECT_EQ(failed, failAt);
        EXPECT_EQ(faults.count, failAt);
        if (failAt == 3) {
            EXPECT_FALSE(FileExists(Path("log.txt")));  // an append that failed added nothing
        }
    }
}

TEST_F(TextFileTest, AMoveNeverReplacesAFile) {
    WriteFileBytes(Path("123.xml"), "new\r\n");
    WriteFileBytes(Path("123202403051432.xml"), "sent earlier\r\n");
    EXPECT_THROW(MoveFileNoReplace(Path("123.xml"), Path("123202403051432.xml")), FileError);
    EXPECT_EQ(ReadFileBytes(Path("123.xml")), "new\r\n");
    EXPECT_EQ(ReadFileBytes(Path("123202403051432.xml")), "sent earlier\r\n");
    RemoveFile(Path("gone.txt"));  // nothing to remove is no failure
}
