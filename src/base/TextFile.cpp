/*
 * Implements the file helpers on POSIX calls. A replacement writes a hidden temporary file beside
 * the target, flushes it, renames it into place, and then flushes the folder so that the rename
 * itself survives a power cut. Folder flushes after renames go through FlushFolderAfterRename,
 * which either flushes at once or hands the folder to the innermost live FolderFlushes. Those
 * guards nest through a global pointer and outer_, and each one restores its predecessor when it
 * is destroyed. A test seam counted in InjectedFault can make any numbered write or folder flush
 * fail with ENOSPC.
 */
#include "base/TextFile.h"

#include "base/Errors.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace {
FileWriteFaults* writeFaults = nullptr;

// Between a file's own name and the six characters that make a temporary name unique.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kUniqueLength = 6;

// True when the seam makes this write fail; errno then says why, as a full disk would.
bool InjectedFault() {
    // The count goes up before the comparison, so counting starts at 1: failAt 3 lets two steps
    // pass and fails the third, and failAt 0 never matches a positive count.
    if (!writeFaults || ++writeFaults->count != writeFaults->failAt) return false;
    errno = ENOSPC;
    return true;
}

// Writes everything or fails with errno set; the descriptor stays open.
bool WriteAll(int fd, const char* data, size_t left) {
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

[[noreturn]] void CloseAndThrow(int fd, const std::string& action, const std::string& path) {
    // close may overwrite errno, so the errno of the failed write or read is saved and restored
    // before ThrowFileError sees it.
    int saved = errno;
    ::close(fd);
    errno = saved;
    ThrowFileError(action, path);
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // A bare name is in the current folder, and "/a" is in the root rather than in an empty
    // folder; "/data/x.txt" gives "/data". The result is never empty.
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The process's file-creation mask, read without changing it.
mode_t CreationMask() {
    // The mask is read once per process from /proc/self/status, because calling umask() would have
    // to set the mask in order to read it.
    static const mode_t mask = [] {
        try {
            const std::string status = ReadFileBytes("/proc/self/status");
            const size_t at = status.find("\nUmask:");
            // at + 7 skips the newline and "Umask:"; strtoul then skips the blank before the octal
            // digits and reads them in base 8.
            if (at != std::string::npos) return static_cast<mode_t>(std::strtoul(status.c_str() + at + 7, nullptr, 8));
        } catch (const FileError&) {}
        // When the file cannot be read or has no Umask line, 022 is assumed, so replaced files
        // come out as 0644.
        return static_cast<mode_t>(022);
    }();
    return mask;
}

// Puts the folder's entries on disk, so that a name just made in it, or renamed into or
// out of it, outlasts a power cut.
void FlushFolder(const std::string& folder, const std::string& path) {
    // O_DIRECTORY makes the open fail on anything that is not a folder; an fsync on the folder's
    // descriptor is what puts its entries on disk.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) ThrowFileError("Cannot open the folder of", path);
    if (::fsync(fd) != 0) CloseAndThrow(fd, "Cannot flush the folder of", path);
    ::close(fd);
}

FolderFlushes* gatheredFlushes = nullptr;

// The folder flush after a rename: a step of its own for the seam. What it flushes is no
// longer pending.
void FlushFolderNow(const std::string& folder, const std::string& path) {
    // The seam counts this flush as a step of its own, so a test can fail a replacement after its
    // rename has already succeeded.
    if (InjectedFault()) ThrowFileError("Cannot flush the folder of", path);
    FlushFolder(folder, path);
    // Only the innermost guard is told here; Flush() below also clears its own entry, in case it
    // is an outer guard.
    if (gatheredFlushes) gatheredFlushes->Flushed(folder);
}

// Flushes the folder now, or leaves it to the FolderFlushes that gathers them.
void FlushFolderAfterRename(const std::string& folder, const std::string& path,
                            FolderFlushes::Rename rename = FolderFlushes::Rename::Replacement) {
    // Without a live guard, or when the guard's Only filter does not take this folder and kind of
    // rename, the flush happens before this returns.
    if (gatheredFlushes && gatheredFlushes->Gathers(folder, rename))
        gatheredFlushes->Add(folder, path);
    else
        FlushFolderNow(folder, path);
}

// The new contents in a temporary file beside the target, on disk; returns its name.
std::string WriteTemporary(const std::string& path, std::string_view bytes, mode_t mode) {
    // For "/d/a.txt" the template is "/d/.a.txt.tmp-XXXXXX". The leading dot hides the file, and
    // using the same folder keeps the rename within one file system.
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temporary = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "." + name +
                            std::string(kTemporaryMark) + "XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) ThrowFileError("Cannot create", path);
    auto fail = [&](const char* action) {
        ::unlink(temporary.c_str());
        CloseAndThrow(fd, action, path);
    };
    // An injected fault first writes half the bytes, which leaves a partial temporary file the way
    // a disk filling up mid-write would. errno stays ENOSPC for the error, and fail removes the
    // file.
    if (InjectedFault()) {
        int saved = errno;
        WriteAll(fd, bytes.data(), bytes.size() / 2);
        errno = saved;
        fail("Cannot write");
    }
    // fchmod sets the mode exactly, without the creation mask, whereas mkostemp creates the file
    // readable by its owner only.
    if (::fchmod(fd, mode) != 0) fail("Cannot protect");
    if (!WriteAll(fd, bytes.data(), bytes.size())) fail("Cannot write");
    // The contents must be on disk before the rename, or a power cut could leave the target's name
    // on a file whose data never arrived.
    if (::fsync(fd) != 0) fail("Cannot flush");
    // The descriptor has already been handed to close here, so only the temporary file is unlinked
    // before throwing.
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        ThrowFileError("Cannot close", path);
    }
    return temporary;
}
}  // namespace

void InjectFileWriteFaults(FileWriteFaults* faults) { writeFaults = faults; }

// Registers this guard as the innermost one and remembers the previous one in outer_, so guards
// must end in the reverse order of their creation, as stack objects do.
FolderFlushes::FolderFlushes() : outer_(gatheredFlushes) { gatheredFlushes = this; }

FolderFlushes::FolderFlushes(Only only) : FolderFlushes() { only_ = std::move(only); }

FolderFlushes::~FolderFlushes() {
    // Unregistering first means that later writes go to the outer guard or flush at once, and
    // never to a guard that is gone.
    gatheredFlushes = outer_;
    // Cut short by a failure: what was renamed still gets its folder on disk, as far as it can.
    for (const auto& [folder, path] : pending_) {
        // FlushFolder is called directly, outside the seam. Its errors are swallowed because an
        // exception thrown from a destructor would end the program, often while another exception
        // is already unwinding.
        try {
            FlushFolder(folder, path);
        } catch (const FileError&) {}
    }
}

void FolderFlushes::Add(const std::string& folder, const std::string& path) {
    // One entry per folder: the first path added is the one a later error names.
    for (const auto& [pendingFolder, pendingPath] : pending_)
        if (pendingFolder == folder) return;
    pending_.emplace_back(folder, path);
}

bool FolderFlushes::Gathers(const std::string& folder, Rename rename) const {
    // Without a filter, every flush after a rename is gathered, a move's new name included.
    if (!only_) return true;
    // A move's new name never matches a filter, so it still reaches the disk at once. An empty
    // field matches nothing, because FolderOf never returns an empty folder.
    if (rename == Rename::Replacement) return folder == only_->replacementsIn;
    return rename == Rename::MoveOldName && folder == only_->movesOutOf;
}

void FolderFlushes::Flushed(const std::string& folder) {
    std::erase_if(pending_, [&](const auto& pending) { return pending.first == folder; });
}

void FolderFlushes::Flush() {
    while (!pending_.empty()) {
        // A copy of the front entry is taken, because Flushed erases the entry. If the flush
        // throws, this entry and the rest stay pending for the destructor.
        const auto [folder, path] = pending_.front();
        FlushFolderNow(folder, path);
        // Needed when this guard is not the innermost one, since FlushFolderNow only told that
        // innermost guard.
        Flushed(folder);
    }
}

void CreateFileDurably(const std::string& path) {
    if (InjectedFault()) ThrowFileError("Cannot create", path);
    // Without O_TRUNC an existing file keeps its contents; O_CREAT makes a file only when there is
    // none.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) ThrowFileError("Cannot create", path);
    ::close(fd);
    const std::string folder = FolderOf(path);
    FlushFolder(folder, path);
    if (gatheredFlushes) gatheredFlushes->Flushed(folder);
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        // Every line gets its line end, the last one too: {"a", "b"} gives "a\r\nb\r\n", and an
        // empty list gives an empty text.
        text += kLineEnd;
    }
    return text;
}

std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // "a\r\nb" gives "a" and "b"; "a\n\n" gives "a" and an empty line but no third line; a
        // final "a\r" without LF gives "a".
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

void WriteFileBytes(const std::string& path, std::string_view bytes, bool ownerOnly) {
    // 0644 less the creation mask matches what open would give a new file (mask 027 gives 0640);
    // owner-only ignores the mask.
    const mode_t mode = ownerOnly ? 0600 : (0644 & ~CreationMask());
    const std::string temporary = WriteTemporary(path, bytes, mode);
    // The temporary file is unlinked, but errno is restored, so the error names the cause of the
    // failed rename.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        ThrowFileError("Cannot replace", path);
    }
    FlushFolderAfterRename(FolderOf(path), path);
}

void AppendFileBytes(const std::string& path, const std::string& bytes) {
    if (InjectedFault()) ThrowFileError("Cannot write", path);
    // O_APPEND puts each write at the file's current end, even after another writer has appended
    // meanwhile.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) ThrowFileError("Cannot open", path);
    if (!WriteAll(fd, bytes.data(), bytes.size())) CloseAndThrow(fd, "Cannot write", path);
    if (::close(fd) != 0) ThrowFileError("Cannot close", path);
}

void MoveFileNoReplace(const std::string& from, const std::string& to) {
    // RENAME_NOREPLACE makes the kernel refuse an existing target within the rename itself, with
    // no gap between a separate check and the move.
    if (InjectedFault() || ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        ThrowFileError("Cannot move " + from + " to", to);
    // The new name first: a power cut in between leaves the file in both places, never in none.
    FlushFolderAfterRename(FolderOf(to), to, FolderFlushes::Rename::MoveNewName);
    // Within one folder, a single flush covers both names.
    if (FolderOf(from) != FolderOf(to))
        FlushFolderAfterRename(FolderOf(from), from, FolderFlushes::Rename::MoveOldName);
}

void RemoveFile(const std::string& path) {
    if (InjectedFault()) ThrowFileError("Cannot remove", path);
    // ENOENT is accepted, so removing a file twice, or one never made, does not throw.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowFileError("Cannot remove", path);
}

std::string ReadFileBytes(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowFileError("Cannot open", path);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        // The file is read in 64 KiB pieces; a read interrupted by a signal is retried.
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            CloseAndThrow(fd, "Cannot read", path);
        }
        // A read of zero bytes means the end of the file.
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts; folders and a failed stat
    // give false.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsTemporaryFileName(std::string_view name) {
    // ".a.txt.tmp-Ab12Cd" passes: its target ".a.txt" is neither empty nor ".". ".tmp-Ab12Cd" and
    // "..tmp-Ab12Cd" fail on that check.
    if (name.size() < kTemporaryMark.size() + kUniqueLength) return false;
    const std::string_view unique = name.substr(name.size() - kUniqueLength);
    std::string_view target = name.substr(0, name.size() - kUniqueLength);
    if (!target.ends_with(kTemporaryMark)) return false;
    target.remove_suffix(kTemporaryMark.size());
    return !target.empty() && target != "." && std::all_of(unique.begin(), unique.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

void RemoveTemporaryFiles(const std::string& folder) {
    std::error_code error;
    // Errors land in error rather than being thrown: an unreadable folder yields no entries.
    // symlink_status does not follow links, so a link with a temporary file's name stays.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.symlink_status(error).type() == std::filesystem::file_type::regular &&
            IsTemporaryFileName(entry.path().filename().native()))
            ::unlink(entry.path().c_str());
    }
}

bool ForceDirectories(const std::string& path) {
    std::error_code error;
    // An existing folder is no error for create_directories; is_directory decides the answer, so a
    // file already at the path gives false.
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}
