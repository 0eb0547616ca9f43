#include "base/TextFile.h"

#include "base/Errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {
void WriteAll(int fd, const std::string& bytes, const std::string& path) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            ThrowFileError("Cannot write", path);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
}

void WriteWithFlags(const std::string& path, const std::string& bytes, int flags, mode_t mode) {
    int fd = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0) ThrowFileError("Cannot open", path);
    WriteAll(fd, bytes, path);
    if (::close(fd) != 0) ThrowFileError("Cannot close", path);
}
}  // namespace

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += kLineEnd;
    }
    return text;
}

std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

void WriteFileBytes(const std::string& path, const std::string& bytes, bool ownerOnly) {
    mode_t mode = ownerOnly ? 0600 : 0644;
    WriteWithFlags(path, bytes, O_TRUNC, mode);
    // An existing file keeps its old mode on open(): tighten it explicitly.
    if (ownerOnly && ::chmod(path.c_str(), 0600) != 0) ThrowFileError("Cannot protect", path);
}

void AppendFileBytes(const std::string& path, const std::string& bytes) {
    WriteWithFlags(path, bytes, O_APPEND, 0644);
}

std::string ReadFileBytes(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowFileError("Cannot open", path);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            ThrowFileError("Cannot read", path);
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ForceDirectories(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}
