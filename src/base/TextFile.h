// Small file-system helpers for the 8-bit text files the system writes (CR LF lines).
// A file is replaced as one step: a crash leaves the old file or the new one, never
// part of one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr const char* kLineEnd = "\r\n";

// Joins the lines, each ended by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// The lines of a text as a text-file reader gives them: cut at LF, a CR before the LF
// dropped; a final line break does not start another line. The views point into text.
std::vector<std::string_view> TextLines(std::string_view text);

// Replaces the file with the given bytes: they go to a temporary file in the same folder,
// are flushed to disk and renamed into place, and the folder is flushed, so that a crash
// or a power cut leaves the earlier file or the new one. Throws FileError on failure; the
// earlier file then stays as it was, unless only the folder flush failed: then the new
// file is in place, but a power cut may still bring back the earlier one.
// ownerOnly makes the file readable and writable by its owner alone (it holds a secret).
void WriteFileBytes(const std::string& path, std::string_view bytes, bool ownerOnly = false);

// Makes an empty file, or leaves the one that is there, and puts its name on disk, so that
// it is found after a crash too; throws FileError on failure.
void CreateFileDurably(const std::string& path);

// Appends the bytes to the file, creating it when missing; throws FileError on failure.
void AppendFileBytes(const std::string& path, const std::string& bytes);

// Renames the file, never over an existing one, and flushes the folders, so that the move
// outlasts a power cut; throws FileError on failure (when only a folder flush failed, the
// file has moved).
void MoveFileNoReplace(const std::string& from, const std::string& to);

// Removes the file; one that is not there is no failure. Throws FileError otherwise.
void RemoveFile(const std::string& path);

// The whole file, or throws FileError.
std::string ReadFileBytes(const std::string& path);

bool FileExists(const std::string& path);

// Creates the folder and any missing parents; false when it cannot be made.
bool ForceDirectories(const std::string& path);

// Gathers the folder flushes of the replacements and moves made while it lives, so that a
// step that writes many files into few folders flushes each folder once: in Flush(), which
// the step runs before whatever relies on the files. Flush() throws FileError as the
// flushes would (each folder is one step of the seam below); folders left unflushed by a
// failure are flushed when it ends, without throwing. A pending folder that is flushed
// anyway meanwhile (a flush that is not gathered, CreateFileDurably) is no longer pending.
class FolderFlushes {
public:
    FolderFlushes();
    // Gathers only the flushes after a replacement in the one folder and after a move out
    // of the other (for the move's old name); every other flush comes at once, as without
    // it. A move's new name thus still reaches the disk first. Empty: none of that kind.
    struct Only {
        std::string replacementsIn;
        std::string movesOutOf;
    };
    explicit FolderFlushes(Only only);
    ~FolderFlushes();
    FolderFlushes(const FolderFlushes&) = delete;
    FolderFlushes& operator=(const FolderFlushes&) = delete;

    void Flush();
    // For the writes above: the folder, and the path an error names.
    void Add(const std::string& folder, const std::string& path);
    // Why a folder is flushed after a rename.
    enum class Rename { Replacement, MoveNewName, MoveOldName };
    bool Gathers(const std::string& folder, Rename rename) const;
    // The folder reached the disk by other means: it is no longer pending.
    void Flushed(const std::string& folder);

private:
    FolderFlushes* outer_;
    std::optional<Only> only_;
    std::vector<std::pair<std::string, std::string>> pending_;
};

// Whether the name is one that a replacement gives its temporary file: a dot, the file's
// own name, ".tmp-" and six letters or digits. A name without the first dot, as saved
// documents had it before, counts too.
bool IsTemporaryFileName(std::string_view name);

// Removes the temporary files that a crash left in the folder itself (not in its
// subfolders); every other entry stays. One that cannot be removed stays too: it is in
// nobody's way.
void RemoveTemporaryFiles(const std::string& folder);

// A fault seam for tests: counts every write above (replace, create, append, move,
// remove) and every folder flush after a rename (one more step of a replacement, one or
// two of a move), and makes the one numbered failAt (counting from 1) fail as a full disk
// would: a replacement gets half its bytes into its temporary file first, a folder flush
// fails with the file renamed already, the others change nothing. failAt 0 fails none.
struct FileWriteFaults {
    int failAt = 0;
    int count = 0;
};
// Installs the seam (nullptr removes it).
void InjectFileWriteFaults(FileWriteFaults* faults);
