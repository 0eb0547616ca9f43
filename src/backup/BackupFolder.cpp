/*
 * Chooses the folder for backups, names their files and prunes the old ones. BackupFolder tries
 * the setting first, then FirstRemovableMedium's scan of the user's media folder, then a folder
 * under HomeFolder. The two overrides are shared by these helpers and are set only through
 * OverrideBackupPlaces. Every name is kPrefix plus a yyyymmdd-hhmm stamp. IsBackupFileName checks
 * that exact shape, so RemoveOldBackups only touches real backups, which it orders by name.
 */
#include "backup/BackupFolder.h"

#include "base/TextFile.h"
#include "context/Settings.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// Empty means the normal place is used.
std::string mediaRootOverride;
std::string homeOverride;

constexpr std::string_view kPrefix = "ZIVOSales-";

// The login name of the real user id, or empty when the password database has no entry; with an
// empty name FirstRemovableMedium lists the media root itself.
std::string UserName() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_name ? entry->pw_name : "";
}

// Order: the override, then a non-empty $HOME, then the password entry's home folder, and "/tmp"
// as the last resort.
std::string HomeFolder() {
    if (!homeOverride.empty()) return homeOverride;
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/tmp";
}

// A medium is a folder on a file system of its own (mounted there) that this user may write to.
bool WritableMedium(const fs::path& folder) {
    struct stat self, parent;
    if (::stat(folder.c_str(), &self) != 0 || !S_ISDIR(self.st_mode)) return false;
    if (::stat(folder.parent_path().c_str(), &parent) != 0) return false;
    // A folder whose st_dev differs from its parent's is a mount point; a folder on its parent's
    // device is a plain folder and not a medium.
    return self.st_dev != parent.st_dev && ::access(folder.c_str(), W_OK) == 0;
}

std::string FirstRemovableMedium() {
    const fs::path media = fs::path(mediaRootOverride.empty() ? "/media" : mediaRootOverride) / UserName();
    std::error_code error;
    std::vector<fs::path> candidates;
    // With the error_code overload, a missing or unreadable media folder gives an empty loop
    // instead of a throw, so the result is "".
    for (const fs::directory_entry& entry : fs::directory_iterator(media, error)) candidates.push_back(entry.path());
    // Sorted by path text, so the choice among several media is the same on every run.
    std::sort(candidates.begin(), candidates.end());
    for (const fs::path& candidate : candidates)
        if (WritableMedium(candidate)) return candidate.string();
    return "";
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Stamp(const LocalTime& moment) { return FormatYmd(moment) + "-" + FormatHhmm(moment); }
}  // namespace

std::string BackupFolder() {
    if (!Settings.backupFolder.empty()) return Settings.backupFolder;
    std::string medium = FirstRemovableMedium();
    return medium.empty() ? HomeFolder() + "/ZIVOSales-reservekopie" : medium;
}

std::string BackupFileName(const LocalTime& moment) { return std::string(kPrefix) + Stamp(moment) + kBackupExtension; }

std::string ReplacedDataFileName(const LocalTime& moment) {
    return std::string(kPrefix) + Stamp(moment) + "-voor-terugzetten" + kBackupExtension;
}

bool IsBackupFileName(const std::string& name) {
    // ZIVOSales-yyyymmdd-hhmm.tar.gpg
    const std::string_view extension = kBackupExtension;
    // "yyyymmdd-hhmm": 8 digits, a dash, then 4 digits.
    const size_t stampLength = 13;
    // Checked first, so the substr and stamp[8] below stay in range:
    // "ZIVOSales-20240131-1905.tar.gpg" is 10 + 13 + 8 = 31 characters, while the longer
    // "-voor-terugzetten" names fail here.
    if (name.size() != kPrefix.size() + stampLength + extension.size()) return false;
    std::string_view view = name;
    std::string_view stamp = view.substr(kPrefix.size(), stampLength);
    return view.starts_with(kPrefix) && view.ends_with(extension) && AllDigits(stamp.substr(0, 8)) && stamp[8] == '-' &&
           AllDigits(stamp.substr(9));
}

std::vector<std::string> RemoveOldBackups(const std::string& folder) {
    std::vector<std::string> backups;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        // Regular files only, so a folder named like a backup is neither counted nor removed.
        if (IsBackupFileName(name) && entry.is_regular_file(error)) backups.push_back(name);
    }
    std::vector<std::string> removed;
    if (backups.size() <= kBackupsKept) return removed;
    // The moment in the name sorts as text.
    std::sort(backups.begin(), backups.end());
    // Removes the first size - kBackupsKept names, which are the oldest: with 13 backups, i runs
    // from 0 to 2 and the newest ten stay. Writing the test as a sum avoids an unsigned
    // subtraction.
    for (size_t i = 0; i + kBackupsKept < backups.size(); ++i) {
        RemoveFile(folder + "/" + backups[i]);
        removed.push_back(backups[i]);
    }
    return removed;
}

void OverrideBackupPlaces(const std::string& mediaRoot, const std::string& home) {
    mediaRootOverride = mediaRoot;
    homeOverride = home;
}
