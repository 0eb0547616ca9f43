/*
 * Starts a tool with posix_spawnp and wires up its descriptors. Every descriptor made on this side
 * is close-on-exec and is moved to kFirstSpareFd or above by Spare. The spawn's dup2 actions then
 * place these descriptors at the child's numbers, where they lose close-on-exec. The stdin and
 * stdout pipes stay open here as input_ and output_. Secrets are written into pipes before the
 * spawn. Stderr and the captured descriptors go to memory files that are read back after Wait. The
 * destructor kills and reaps a child that has not been waited for.
 */
#include "backup/ChildProcess.h"

#include "base/Errors.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {
// Descriptors handed to the child are first moved above the ones it is given, so that
// one dup2 never overwrites the source of another.
constexpr int kFirstSpareFd = 20;

// Moves fd to the lowest free number at or above kFirstSpareFd, with close-on-exec set, and closes
// the original. When fcntl fails it returns -1, and errno is kept across the close so that it
// still reports the fcntl failure.
int Spare(int fd) {
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kFirstSpareFd);
    int saved = errno;
    ::close(fd);
    errno = saved;
    return moved;
}

// A memory file rather than a pipe: the child can write any amount without blocking, and the text
// stays there to be read from offset 0 after the child has ended.
int ScratchFile(const char* name) {
    int fd = ::memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) ThrowFileError("Kan geen werkbestand maken voor", name);
    return Spare(fd);
}

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe MakePipe(const std::string& tool) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) ThrowFileError("Kan geen pijp maken voor", tool);
    return {Spare(fds[0]), Spare(fds[1])};
}

// Rewinds first, because the child's writes through the shared file description left the offset at
// the end; gives an empty text for -1.
std::string ReadScratch(int fd) {
    std::string text;
    if (fd < 0 || ::lseek(fd, 0, SEEK_SET) < 0) return text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    return text;
}

// Setting fd to -1 makes a second call, as from Wait and then the destructor, do nothing.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    // The dup2 in the child clears close-on-exec on childFd, so the tool keeps just the
    // descriptors given here.
    void Give(int fd, int childFd) { posix_spawn_file_actions_adddup2(&actions_, fd, childFd); }
    const posix_spawn_file_actions_t* Get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
public:
    // SIGPIPE is reset to its default in the child, because this process ignores it before
    // spawning and an ignored signal stays ignored across exec.
    SpawnAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* Get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};
}  // namespace

bool WriteAllTo(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

ChildProcess::ChildProcess(ChildLaunch launch) : tool_(launch.argv.at(0)) {
    FileActions actions;
    std::vector<int> closeAfterStart;
    // Descriptors handed over through give are the child's ends, which are closed here after the
    // spawn; the caller's stdinFd and stdoutFd go through actions.Give directly and stay the
    // caller's to close.
    auto give = [&](int fd, int childFd) {
        actions.Give(fd, childFd);
        closeAfterStart.push_back(fd);
    };
    try {
        if (launch.stdinFd >= 0) {
            actions.Give(launch.stdinFd, 0);
        } else {
            // The child reads from in.read, and this side keeps in.write as Input().
            Pipe in = MakePipe(tool_);
            input_ = in.write;
            give(in.read, 0);
        }
        if (launch.stdoutFd >= 0) {
            actions.Give(launch.stdoutFd, 1);
        } else {
            Pipe out = MakePipe(tool_);
            output_ = out.read;
            give(out.write, 1);
        }
        errors_ = ScratchFile("stderr");
        actions.Give(errors_, 2);
        for (int childFd : launch.capturedFds) {
            captured_.emplace_back(childFd, ScratchFile("captured"));
            actions.Give(captured_.back().second, childFd);
        }
        for (const ChildSecret& secret : launch.secrets) {
            // Small enough for the pipe's buffer: written whole before the child starts.
            Pipe pipe = MakePipe(tool_);
            bool written = WriteAllTo(pipe.write, secret.bytes.data(), secret.bytes.size());
            ::close(pipe.write);
            if (!written) ThrowFileError("Kan niet schrijven naar", tool_);
            // The write end is already closed, so the child reads the secret and then end of file.
            give(pipe.read, secret.childFd);
        }
    } catch (...) {
        // The child ends gathered so far and this side's pipe ends are closed before the rethrow.
        for (int fd : closeAfterStart) ::close(fd);
        CloseFd(input_);
        CloseFd(output_);
        throw;
    }

    std::vector<char*> argv;
    // data() gives writable pointers into launch's strings, which live until the constructor
    // returns, after the spawn.
    for (std::string& argument : launch.argv) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // A tool that ends early must give a write error here, not end this program; the tool
    // itself gets the default back.
    ::signal(SIGPIPE, SIG_IGN);
    SpawnAttributes attributes;
    pid_t pid = -1;
    // posix_spawnp returns its error number instead of setting errno, hence the copy into errno
    // before ThrowFileError.
    int failed = ::posix_spawnp(&pid, tool_.c_str(), actions.Get(), attributes.Get(), argv.data(), environ);
    // Closing this side's copies of the child ends lets the child see end of file once input_ is
    // closed, and lets this side see end of file on output_ once the child exits.
    for (int fd : closeAfterStart) ::close(fd);
    if (failed != 0) {
        CloseFd(input_);
        CloseFd(output_);
        errno = failed;
        ThrowFileError("Kan niet starten:", tool_);
    }
    pid_ = pid;
}

// The pipes are closed first; SIGKILL and waitpid then end and reap a child still running, so no
// zombie is left.
ChildProcess::~ChildProcess() {
    CloseFd(input_);
    CloseFd(output_);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    CloseFd(errors_);
    for (auto& [childFd, fd] : captured_) CloseFd(fd);
}

void ChildProcess::CloseInput() { CloseFd(input_); }

bool ChildProcess::Wait() {
    // Closing both pipe ends before waiting means a child reading stdin sees end of file; any
    // output not yet read is dropped.
    CloseFd(input_);
    CloseFd(output_);
    if (pid_ > 0) {
        // Retries only on EINTR; any other waitpid error leaves status_ at its previous value.
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {}
        // With pid_ at -1 the destructor neither kills nor waits again.
        pid_ = -1;
    }
    // A child ended by a signal gives false here too; FailureText tells the two cases apart.
    return WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
}

std::string ChildProcess::ErrorText() const {
    std::string text = ReadScratch(errors_);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string ChildProcess::Captured(int childFd) const {
    for (const auto& [number, fd] : captured_)
        if (number == childFd) return ReadScratch(fd);
    return "";
}

std::string ChildProcess::FailureText() const {
    std::string text = ErrorText();
    if (text.empty()) {
        if (WIFSIGNALED(status_)) return tool_ + " is afgebroken (signaal " + std::to_string(WTERMSIG(status_)) + ")";
        return tool_ + " stopte met code " + std::to_string(WEXITSTATUS(status_));
    }
    return tool_ + ": " + text;
}
