// The backup screen's logic ("Reservekopie" on the settings screen): the passphrase of the
// backups, typed twice, and their folder; the screen also restores a backup.
#pragma once

#include <string>

class TBackupSettingsScreen {
public:
    // Shows the stored folder, whether a passphrase is set and the last backup; the
    // passphrase fields start empty.
    void FormShow();
    // OK: an empty pair keeps the passphrase there is. Refuses (with a box) two different
    // passphrases, a passphrase shorter than kShortestPassphrase and a folder that is not a
    // full path; otherwise saves both and returns true (the screen closes).
    bool Confirm();

    static constexpr size_t kShortestPassphrase = 8;

    std::string passphrase;
    std::string passphraseAgain;
    std::string folder;
    std::string passphraseState;
    std::string lastBackup;
};
