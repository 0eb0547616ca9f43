// The backups as the person meets them: "Reservekopie" on the management screen, the
// backup after the day close, "Reservekopie terugzetten" on the settings screen, and the
// texts that say when the last one was made.
#pragma once

#include <string>

// Makes a backup in BackupFolder(), keeps the newest ten there, records it as the last one
// and writes the day-log line; returns its path. A failure writes its day-log line and is
// thrown with the reason as the person reads it.
std::string MakeBackup();

// "Reservekopie": without a passphrase the backup settings open first (and nothing is made
// when none was set there); then a backup, and a box that says where it went or why not.
void MakeBackupNow();

// After the day close was saved: a backup; when it fails, the person is told why (the day
// close itself stays saved). Nothing while no passphrase is set.
void BackupAfterDayClose();

// "Laatste reservekopie: dd-mm-yyyy hh:mm, <map>", or "Nog geen reservekopie".
std::string LastBackupText();
// For the main menu: "Geen reservekopie sinds dd-mm-yyyy" when the last backup is more than
// a day old, "Nog geen reservekopie" when none was ever made, otherwise empty.
std::string BackupWarningText();

// "Reservekopie terugzetten" with the chosen file and the typed passphrase: the whole file
// is decrypted and checked before anything changes; after a Yes the data of this computer
// is first kept in a backup beside the chosen file, then the tables, the folder "bestel"
// and the settings other than this computer's own (database, backup, scanner, printer)
// are replaced. Every outcome is told and written to the day log.
void RestoreBackup(const std::string& path, const std::string& passphrase);
// How many restores changed this computer's data since the program started.
unsigned RestoresDone();
