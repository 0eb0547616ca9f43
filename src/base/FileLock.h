// An advisory lock on a file, held for the life of the object. The operating system drops
// it when the process ends, however it ends, so a crashed program never leaves it behind.
#pragma once

#include <string>

class FileLock {
public:
    // Tries to take the lock on the file (created, readable by its owner only, when it is
    // missing) without waiting. A file that cannot be opened for writing is opened for
    // reading: the lock works the same on it.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Another open of the file, in this process or another, holds the lock.
    bool HeldElsewhere() const { return heldElsewhere_; }
    // Neither held here nor elsewhere: why the file could not be opened or locked, in the
    // system's words. Empty otherwise.
    const std::string& Failure() const { return failure_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    std::string failure_;
};
