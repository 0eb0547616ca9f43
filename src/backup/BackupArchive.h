// One backup file: the database as mariadb-dump writes it (a consistent snapshot, taken
// without stopping anyone), the settings file and the folder "bestel", in a tar archive
// that GnuPG encrypts with a passphrase (OpenPGP, AES-256 with an integrity check, the key
// made from the passphrase by the slow iterated and salted derivation). Opened by hand:
//   gpg --decrypt ZIVOSales-20240131-1905.tar.gpg | tar -x
#pragma once

#include "base/Clock.h"

#include <string>

// What the tools need to reach the local database.
struct DatabaseAccess {
    std::string host;  // a socket path, a host name or "host:port"
    std::string database;
    std::string user;
    std::string password;
};
// The database of Settings.
DatabaseAccess SettingsDatabase();

// The names inside the archive.
inline constexpr const char* kManifestName = "reservekopie.txt";
inline constexpr const char* kDumpName = "database.sql";
inline constexpr const char* kSettingsName = "ZIVOSales.ini";
inline constexpr const char* kBestelName = "bestel";

// Writes the backup of the database and of the settings file and bestel folder under
// exeFolder to path: into a temporary file beside it, flushed and renamed into place, so
// that a backup cut short never carries a backup's name. Throws with the tool's or the
// system's own text.
void WriteBackupFile(const std::string& path, const std::string& passphrase, const DatabaseAccess& database,
                     const std::string& exeFolder, const LocalTime& moment);

// A backup unpacked into a folder: the dump, the settings file and the folder "bestel".
struct UnpackedBackup {
    LocalTime made;
    std::string folder;
};

// Decrypts and unpacks the whole file into folder (made, readable by the owner only),
// checking the passphrase, the integrity of every byte and the archive. Throws
// BackupUnreadable with the reason; the folder may then hold a part and is for the caller
// to remove.
UnpackedBackup UnpackBackupFile(const std::string& path, const std::string& passphrase, const std::string& folder);

// Replaces every table of the database by those of the dump: tables that the dump does
// not hold are dropped too. Throws with the mariadb client's text.
void LoadDump(const DatabaseAccess& database, const std::string& dumpPath);
