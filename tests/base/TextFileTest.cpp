/*
 * Tests the file functions of TextFile. WriteFileBytes replaces a file whole, and the other
 * operations are AppendFileBytes, CreateFileDurably, MoveFileNoReplace and RemoveFile.
 * FolderFlushes gathers folder flushes, and the cleanup removes leftover temporary files.
 * InjectFileWriteFaults installs a FileWriteFaults that counts each write and each folder flush as
 * a step and makes step failAt throw FileError. The fixture removes it after each test, so a
 * failed expectation cannot leave it installed for the next one.
 */
#include "base/Errors.h"
#include "base/TextFile.h"
#include "support/CrashedWrite.h"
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

// The umask can only be read by setting it, so it is set to 0 and put back at once.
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
    // A plain file gets 0644 less the umask; an owner-only file gets 0600.
    const int plain = 0644 & ~Umask();
    // The cases are a new plain file, a new owner-only file, an earlier 0644 file made owner-only,
    // and an earlier 0600 file made plain again. Together they show the mode comes from the
    // request and not from the file being replaced.
    for (const Case& c :
         {Case{false, 0, plain}, Case{true, 0, 0600}, Case{true, 0644, 0600}, Case{false, 0600, plain}}) {
        const std::string path = Path("file.txt");
        std::filesystem::remove(path);
        if (c.earlierMode) {
            // Longer than the new text, so a write in place that left a tail behind would show.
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
    // Step 1 is the write itself, so it fails before the earlier file is touched.
    FileWriteFaults faults{.failAt = 1};
    InjectFileWriteFaults(&faults);
    EXPECT_THROW(WriteFileBytes(path, "[Main]\r\npersnr=8\r\nfiltoken=abc\r\n", true), FileError);
    InjectFileWriteFaults(nullptr);
    EXPECT_EQ(ReadFileBytes(path), "[Main]\r\npersnr=7\r\n");
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"settings.ini"});

    EXPECT_THROW(WriteFileBytes(Path("missing/file.txt"), "x"), FileError);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"settings.ini"});
}

TEST_F(TextFileTest, TheSeamCountsEveryWriteAndFolderFlushAndFailsOnlyTheOneAskedFor) {
    ForceDirectories(Path("day"));
    const std::vector<std::function<void()>> writes = {
        [&] { WriteFileBytes(Path("a.txt"), "a\r\n"); },               // steps 1 and 2 (the folder)
        [&] { CreateFileDurably(Path("mark")); },                      // 3
        [&] { AppendFileBytes(Path("log.txt"), "line\r\n"); },         // 4
        [&] { MoveFileNoReplace(Path("a.txt"), Path("b.txt")); },      // 5 and 6 (the folder)
        [&] { MoveFileNoReplace(Path("b.txt"), Path("day/c.txt")); },  // 7, 8 and 9 (both folders)
        [&] { RemoveFile(Path("day/c.txt")); },                        // 10
    };
    // The write that fails at each step, and where the file of the first write is then.
    struct Case {
        size_t failed;
        const char* fileAt;
    };
    // Failing step 1 stops the first write, so a.txt never appears. Failing step 2, its folder
    // flush, still leaves a.txt because the file is already in place. Likewise a failed flush
    // after a move (step 6, 8 or 9) finds the file already at its new name.
    const std::vector<Case> cases = {{0, ""},      {0, "a.txt"}, {1, "a.txt"},     {2, "a.txt"},     {3, "a.txt"},
                                     {3, "b.txt"}, {4, "b.txt"}, {4, "day/c.txt"}, {4, "day/c.txt"}, {5, "day/c.txt"}};
    for (int failAt = 1; failAt <= int(cases.size()); ++failAt) {
        SCOPED_TRACE("step " + std::to_string(failAt) + " fails");
        for (const char* name : {"mark", "a.txt", "b.txt", "day/c.txt", "log.txt"}) std::filesystem::remove(Path(name));
        FileWriteFaults faults{.failAt = failAt};
        InjectFileWriteFaults(&faults);
        size_t failed = writes.size();
        // The loop stops at the first write that throws, so no later write runs and the count ends
        // at failAt.
        for (size_t i = 0; i < writes.size() && failed == writes.size(); ++i) {
            try {
                writes[i]();
            } catch (const FileError&) {
                failed = i;
            }
        }
        InjectFileWriteFaults(nullptr);
        const Case& c = cases[size_t(failAt - 1)];
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(faults.count, failAt);
        for (const char* name : {"a.txt", "b.txt", "day/c.txt"}) {
            EXPECT_EQ(FileExists(Path(name)), name == std::string(c.fileAt)) << name;
        }
        if (*c.fileAt) {
            EXPECT_EQ(ReadFileBytes(Path(c.fileAt)), "a\r\n");
        }
        if (failAt == 4) {
            EXPECT_FALSE(FileExists(Path("log.txt")));  // an append that failed added nothing
        }
    }
    // After all cases only the lasting entries remain, and no temporary file from any failed step.
    EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"day", "log.txt", "mark"}));
}

TEST_F(TextFileTest, GatheredFolderFlushesComeOncePerFolderWhenAskedFor) {
    ForceDirectories(Path("day"));
    // Three writes into two folders: the two flushes are steps 4 and 5.
    for (int failAt : {0, 4, 5}) {
        SCOPED_TRACE("step " + std::to_string(failAt) + " fails");
        FileWriteFaults faults{.failAt = failAt};
        InjectFileWriteFaults(&faults);
        bool failed = false;
        try {
            FolderFlushes flushes;
            WriteFileBytes(Path("1.xml"), "a\r\n");
            WriteFileBytes(Path("day/1.txt"), "b\r\n");
            MoveFileNoReplace(Path("1.xml"), Path("2.xml"));
            // While flushes are gathered, the two writes and the move count one step each, and no
            // folder flush has come yet.
            EXPECT_EQ(faults.count, 3);
            flushes.Flush();
        } catch (const FileError&) {
            failed = true;
        }
        InjectFileWriteFaults(nullptr);
        EXPECT_EQ(failed, failAt != 0);
        // Without a failure all five steps run; with one, the count stops at the failing step.
        EXPECT_EQ(faults.count, failAt ? failAt : 5);
        // Even when a flush fails, the rename has already happened, so 2.xml is there.
        EXPECT_EQ(ReadFileBytes(Path("2.xml")), "a\r\n");
        std::filesystem::remove(Path("2.xml"));
    }
}

// Gathering only a day folder's replacements and the old names of moves out of a waiting
// folder: every other flush comes at once, and a folder flushed meanwhile is no longer
// pending. The seam counts each write and each folder flush.
TEST_F(TextFileTest, GatheringSomeFoldersLeavesTheOtherFlushesWhereTheyWere) {
    ForceDirectories(Path("day"));
    ForceDirectories(Path("bestel"));
    struct Case {
        const char* what;
        std::function<void()> writes;
        int steps;  // before Flush()
        // Folder flushes still owed when Flush is called; each adds one step.
        int pendingAtFlush;
    };
    // A replacement in the day folder is gathered. One in the waiting folder is not, so its flush
    // comes at once: two steps and nothing pending.
    const std::vector<Case> cases{
        {"a replacement in the day folder", [&] { WriteFileBytes(Path("day/a.xml"), "a"); }, 1, 1},
        {"a replacement in the waiting folder", [&] { WriteFileBytes(Path("bestel/b.xml"), "b"); }, 2, 0},
        {"a move out of the waiting folder",
         [&] {
             // Two steps for the replacement, then the move and the flush of its new folder; only
             // the old folder's flush is gathered.
             WriteFileBytes(Path("bestel/c.xml"), "c");
             MoveFileNoReplace(Path("bestel/c.xml"), Path("day/c.xml"));
         },
         4, 1},
        {"a marker made after the move",
         [&] {
             // The marker adds one step, and after it the flush gathered for the move is no longer
             // pending.
             WriteFileBytes(Path("bestel/d.xml"), "d");
             MoveFileNoReplace(Path("bestel/d.xml"), Path("day/d.xml"));
             CreateFileDurably(Path("bestel/d.onderweg"));
         },
         5, 0},
        {"an answer saved before the move",
         [&] {
             // The move's flush of the day folder comes at once and settles the answer's gathered
             // flush too, leaving only the waiting folder pending: 2 + 1 + 2 steps and 1 pending.
             WriteFileBytes(Path("bestel/e.xml"), "e");
             WriteFileBytes(Path("day/e-answer.xml"), "answer");
             MoveFileNoReplace(Path("bestel/e.xml"), Path("day/e.xml"));
         },
         5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileWriteFaults faults;
        InjectFileWriteFaults(&faults);
        {
            FolderFlushes flushes(FolderFlushes::Only{.replacementsIn = Path("day"), .movesOutOf = Path("bestel")});
            c.writes();
            EXPECT_EQ(faults.count, c.steps);
            flushes.Flush();
        }
        InjectFileWriteFaults(nullptr);
        // Flush adds one step for each pending folder.
        EXPECT_EQ(faults.count, c.steps + c.pendingAtFlush);
    }
}

TEST_F(TextFileTest, OnlyTheTemporaryFilesOfAReplacementAreTakenForLeftovers) {
    struct Case {
        const char* name;
        bool temporary;
    };
    // A temporary name is a nonempty name, with or without one leading dot, followed by ".tmp-"
    // and exactly six letters or digits. Five or seven characters, a '-' among them, "_" for "-",
    // or nothing before ".tmp-" make it an ordinary name.
    for (const Case& c :
         {Case{".501.xml.tmp-aZ09xY", true}, Case{".ZIVOSales.ini.tmp-000000", true},
          Case{"Pakbon.pdf.tmp-Ab12Cd", true},  // as saved documents had it
          Case{".x.tmp-abcdef", true}, Case{".501.xml.tmp-aZ09x", false}, Case{".501.xml.tmp-aZ09xYz", false},
          Case{".501.xml.tmp-aZ09-Y", false}, Case{".501.xml.aZ09xY", false}, Case{".501.xml.tmp_aZ09xY", false},
          Case{"..tmp-abcdef", false}, Case{".tmp-abcdef", false}, Case{"501.xml", false}, Case{".501.xml.tmp-", false},
          Case{"501.xml.tmp", false}, Case{"", false}})
        EXPECT_EQ(IsTemporaryFileName(c.name), c.temporary) << c.name;
}

TEST_F(TextFileTest, ACrashWhileReplacingLeavesTheEarlierFileAndATemporaryFileKnownAsOne) {
    const std::string path = Path("123.xml");
    WriteFileBytes(path, "old\r\n");
    // Shaped like a temporary file of 123.xml but with only three characters after ".tmp-", so the
    // cleanup must leave it.
    WriteFileBytes(Path(".123.xml.tmp-abc"), "not ours\r\n");
    // The returned name must be one IsTemporaryFileName accepts, so that RemoveTemporaryFiles
    // below clears it.
    const std::string leftover = CrashWhileReplacing(path, "a longer new text\r\n");
    ASSERT_NE(leftover, "");
    EXPECT_TRUE(IsTemporaryFileName(leftover)) << leftover;
    EXPECT_EQ(ReadFileBytes(path), "old\r\n");

    RemoveTemporaryFiles(folder.Path());
    EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{".123.xml.tmp-abc", "123.xml"}));
    RemoveTemporaryFiles(Path("no-such-folder"));  // nothing to clear is no failure
}

TEST_F(TextFileTest, AMoveNeverReplacesAFile) {
    WriteFileBytes(Path("123.xml"), "new\r\n");
    WriteFileBytes(Path("123202403051432.xml"), "sent earlier\r\n");
    // The target exists, so the move throws and both files keep their texts.
    EXPECT_THROW(MoveFileNoReplace(Path("123.xml"), Path("123202403051432.xml")), FileError);
    EXPECT_EQ(ReadFileBytes(Path("123.xml")), "new\r\n");
    EXPECT_EQ(ReadFileBytes(Path("123202403051432.xml")), "sent earlier\r\n");
    RemoveFile(Path("gone.txt"));  // nothing to remove is no failure
}
