// Runs one of the system's own tools (mariadb-dump, mariadb, gpg) as a child process,
// without a shell: its arguments go as they are, secrets reach it on a pipe of their own
// (never on its command line, where every user of the computer can read them), and what
// it says on its error output is kept for the message that reports its failure.
#pragma once

#include <string>
#include <vector>

// Bytes the child reads on a descriptor of its own (a password, an option file).
struct ChildSecret {
    int childFd;
    std::string bytes;
};

struct ChildLaunch {
    std::vector<std::string> argv;  // argv[0] is looked up in PATH
    int stdinFd = -1;               // -1: a pipe that the caller writes through Input()
    int stdoutFd = -1;              // -1: a pipe that the caller reads through Output()
    std::vector<ChildSecret> secrets;
    // Descriptor numbers in the child that get a scratch file of their own, read back
    // after the child ended with Captured (gpg's status lines).
    std::vector<int> capturedFds;
};

class ChildProcess {
public:
    // Starts the child; throws FileError when it cannot be started.
    explicit ChildProcess(ChildLaunch launch);
    // A child still running is killed and waited for, so that no tool outlives its use.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The write end of the child's standard input (when the launch asked for a pipe).
    int Input() const { return input_; }
    // Closes it: the child reads the end of its input.
    void CloseInput();
    // The read end of the child's standard output (when the launch asked for a pipe).
    int Output() const { return output_; }

    // Waits for the child to end; true when it exited with status 0.
    bool Wait();
    // What the child wrote on its error output, trimmed (after Wait).
    std::string ErrorText() const;
    // What the child wrote on a captured descriptor (after Wait).
    std::string Captured(int childFd) const;
    // "<tool>: <its error text>" or, when it said nothing, how it ended.
    std::string FailureText() const;

private:
    std::string tool_;
    int pid_ = -1;
    int status_ = 0;
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;
    std::vector<std::pair<int, int>> captured_;  // child's number, our scratch file
};

// Writes all bytes to the descriptor, going on after a partial or interrupted write; false
// with errno set on failure.
bool WriteAllTo(int fd, const char* data, size_t size);
