// Where the backups go and what they are called: "ZIVOSales-<yyyymmdd-hhmm>.tar.gpg" in
// the folder of the settings ("Map reservekopie"), or else on the first writable removable
// medium under /media/<user>/, or else in ~/ZIVOSales-reservekopie/. The newest ten are kept.
#pragma once

#include "base/Clock.h"

#include <string>
#include <vector>

inline constexpr size_t kBackupsKept = 10;
inline constexpr const char* kBackupExtension = ".tar.gpg";

// The folder the next backup goes to (not yet made): the setting, a medium or the home folder.
std::string BackupFolder();

// "ZIVOSales-20240131-1905.tar.gpg".
std::string BackupFileName(const LocalTime& moment);
// Whether the name is one that BackupFileName gives (so not a temporary file, nor the copy
// of the data a restore replaced).
bool IsBackupFileName(const std::string& name);
// "ZIVOSales-20240131-1905-voor-terugzetten.tar.gpg": the data a restore replaced.
std::string ReplacedDataFileName(const LocalTime& moment);

// Removes all but the newest kBackupsKept backups of the folder (by the moment in their
// names); other files stay. Returns the names removed.
std::vector<std::string> RemoveOldBackups(const std::string& folder);

// For tests: the folder that holds the media folders of the users (normally /media) and
// the home folder (normally $HOME); empty texts restore the normal ones.
void OverrideBackupPlaces(const std::string& mediaRoot, const std::string& home);
