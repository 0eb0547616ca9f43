/*
 * Replaces a file in one step. A uniquely named temporary file is made beside the target, set to
 * ordinary permissions, filled, flushed and closed, and then renamed over the target. The
 * TemporaryFile guard owns the temporary file's descriptor and name. It closes and unlinks the
 * file on every exit path unless Keep() was called after a successful rename, so a thrown
 * FileError leaves no temporary file behind.
 */
#include "base/ReplaceFile.h"

#include "base/Errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Removes the temporary file unless it was renamed into place; keeps errno.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& path) : name_(path + ".XXXXXX") {
        fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
    }
    ~TemporaryFile() {
        // close and unlink may overwrite errno; restoring it keeps the cause of the failure for
        // whoever reads it after the guard is gone.
        const int saved = errno;
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(name_.c_str());
        errno = saved;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const { return fd_; }
    const char* Name() const { return name_.c_str(); }
    bool Close() {
        const int fd = fd_;
        // fd_ is cleared before closing, so the destructor does not close the same descriptor
        // again, even when this close fails.
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void Keep() { kept_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    bool kept_ = false;
};

bool WriteAll(int fd, const std::string& bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        // A write interrupted by a signal is retried; a short write moves the data pointer on and
        // loops for the rest.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}
}  // namespace

void ReplaceFileBytes(const std::string& path, const std::string& bytes) {
    TemporaryFile temporary(path);
    if (temporary.Fd() < 0) ThrowFileError("Cannot create", path);
    // mkostemp makes the file readable by its owner only; the file replaced is an ordinary one.
    if (::fchmod(temporary.Fd(), 0644) != 0 || !WriteAll(temporary.Fd(), bytes) || ::fsync(temporary.Fd()) != 0)
        ThrowFileError("Cannot write", path);
    if (!temporary.Close()) ThrowFileError("Cannot close", path);
    if (::rename(temporary.Name(), path.c_str()) != 0) ThrowFileError("Cannot replace", path);
    // The temporary file is marked as kept only once the rename has succeeded; any earlier throw
    // lets the destructor unlink it.
    temporary.Keep();
}
