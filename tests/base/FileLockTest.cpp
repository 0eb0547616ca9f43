#include "base/FileLock.h"
#include "support/TestDatabase.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>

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
    EXPECT_TRUE(FileLock(path).Held());
}
