/*
 * Tests FileLock, which holds a lock on a file for as long as the object lives. Held says this
 * object has the lock, and HeldElsewhere says another holder has it. Failure gives the reason when
 * the file could not be opened at all. The cases cover a second holder in the same process, a
 * child process killed while it holds the lock, paths that can only be opened for reading, and
 * paths that cannot be opened.
 */
#include "base/FileLock.h"
#include "base/TextFile.h"
#include "support/TestDatabase.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {
// Runs the body as an ordinary user: root may write any file, another user may not. As
// an ordinary user already, the body runs as it is.
void AsAnOrdinaryUser(const std::function<void()>& body) {
    // Only the effective uid changes, so seteuid(0) can take root back. A failed assertion inside
    // the body returns from that lambda only, so the restore still runs.
    if (::geteuid() != 0) return body();
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::seteuid(kNobody), 0);
    body();
    ASSERT_EQ(::seteuid(0), 0);
}
}  // namespace

TEST(FileLockTest, OneHolderAtATimeAndFreeAgainOnceItIsGone) {
    ScratchFolder folder;
    const std::string path = folder.File("ZIVOSales.lock");
    auto first = std::make_unique<FileLock>(path);
    EXPECT_TRUE(first->Held());
    FileLock second(path);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.HeldElsewhere());
    first.reset();
    EXPECT_TRUE(FileLock(path).Held());
}

TEST(FileLockTest, AProgramThatDiesLeavesNoLockBehind) {
    ScratchFolder folder;
    const std::string path = folder.File("ZIVOSales.lock");
    // The pipe makes the parent wait until the child reports whether it got the lock, so the
    // parent never checks before the child holds it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileLock lock(path);
        const char held = lock.Held() ? '1' : '0';
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        ::pause();  // killed while it holds the lock
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, '1');
    EXPECT_TRUE(FileLock(path).HeldElsewhere());
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // A killed child runs no cleanup of its own, so the lock being free again shows that the
    // system released it along with the process.
    EXPECT_TRUE(FileLock(path).Held());
}

TEST(FileLockTest, AFileThatCannotBeWrittenIsLockedThroughReading) {
    ScratchFolder folder;
    ::chmod(folder.Path().c_str(), 0755);
    // Read-only, as one left by a run as another user is to this one; and a folder in its
    // place, which nobody can open for writing.
    const std::string readOnly = folder.File("ZIVOSales.lock");
    // The folder was made 0755 so the ordinary user can reach it. This file is made read-only, and
    // the folder.lock directory cannot be opened for writing by anyone.
    WriteFileBytes(readOnly, "");
    ::chmod(readOnly.c_str(), 0444);
    std::filesystem::create_directory(folder.File("folder.lock"));
    for (const std::string& path : {readOnly, folder.File("folder.lock")}) {
        AsAnOrdinaryUser([&] {
            auto first = std::make_unique<FileLock>(path);
            EXPECT_TRUE(first->Held()) << path << ": " << first->Failure();
            FileLock second(path);
            EXPECT_TRUE(second.HeldElsewhere()) << path;
            // A lock held by someone else is no failure, so Failure stays empty.
            EXPECT_EQ(second.Failure(), "") << path;
            first.reset();
            EXPECT_TRUE(FileLock(path).Held()) << path;
        });
    }
}

TEST(FileLockTest, WithoutADescriptorTheLockIsNeitherHeldNorHeldElsewhereAndSaysWhy) {
    ScratchFolder folder;
    ::chmod(folder.Path().c_str(), 0755);
    const std::string unreadable = folder.File("ZIVOSales.lock");
    WriteFileBytes(unreadable, "");
    ::chmod(unreadable.c_str(), 0);
    const std::string loop = folder.File("loop.lock");
    // A symbolic link to itself, so opening it fails with a loop error.
    std::filesystem::create_symlink(loop, loop);
    struct Case {
        std::string path;
        std::string reason;
    };
    for (const Case& c : {Case{unreadable, "Permission denied"},
                          Case{folder.File("no-such-folder/ZIVOSales.lock"), "No such file or directory"},
                          Case{loop, "Too many levels of symbolic links"}}) {
        AsAnOrdinaryUser([&] {
            FileLock lock(c.path);
            EXPECT_FALSE(lock.Held()) << c.path;
            EXPECT_FALSE(lock.HeldElsewhere()) << c.path;
            // The message is "Cannot open", then the path, then the system's error text.
            EXPECT_EQ(lock.Failure(), "Cannot open " + c.path + ": " + c.reason);
        });
    }
}
