/*
 * Checks the backup screen's typed passphrase pair and folder, then stores them. FormShow fills
 * the fields from Settings, and Confirm refuses bad input before calling SaveBackupSettings.
 */
#include "settings/BackupSettingsScreen.h"

#include "backup/Backup.h"
#include "base/PersonPort.h"
#include "context/Settings.h"

void TBackupSettingsScreen::FormShow() {
    passphrase.clear();
    passphraseAgain.clear();
    folder = Settings.backupFolder;
    passphraseState = Settings.backupPassphrase.empty() ? "Er is nog geen wachtwoord ingesteld."
                                                        : "Er is een wachtwoord ingesteld; leeg laten houdt het.";
    lastBackup = LastBackupText();
}

bool TBackupSettingsScreen::Confirm() {
    // Two empty fields are equal, so they pass this check and keep the stored passphrase.
    if (passphrase != passphraseAgain) {
        Person().Inform("De twee wachtwoorden zijn niet gelijk.");
        return false;
    }
    // The minimum length applies only to a new passphrase.
    if (!passphrase.empty() && passphrase.size() < kShortestPassphrase) {
        Person().Inform("Het wachtwoord moet minstens " + std::to_string(kShortestPassphrase) + " tekens hebben.");
        return false;
    }
    // An empty folder is accepted.
    if (!folder.empty() && folder.front() != '/') {
        Person().Inform("De map reservekopie moet een volledig pad zijn, beginnend met /.");
        return false;
    }
    // An empty pair passes the stored passphrase on again unchanged.
    SaveBackupSettings(passphrase.empty() ? Settings.backupPassphrase : passphrase, folder);
    return true;
}
