/*
 * Takes a non-blocking exclusive flock on a file for the life of the FileLock. It falls back to a
 * read-only open when the file cannot be opened for writing. It records one of three outcomes:
 * held here, held elsewhere, or failed. The destructor closes the descriptor, which releases the
 * lock.
 */
#include "base/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FileLock::FileLock(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Another user's lock file, or a read-only one: flock needs no write access.
        const int writeError = errno;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // The message reports the write attempt's error, saved before the read-only open could
            // change errno.
            failure_ = "Cannot open " + path + ": " + std::strerror(writeError);
            return;
        }
    }
    int locked;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // EWOULDBLOCK means another open holds the lock; failure_ then stays empty.
        heldElsewhere_ = errno == EWOULDBLOCK;
        if (!heldElsewhere_) failure_ = "Cannot lock " + path + ": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    fd_ = fd;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}
