/*
 * Derives the lock file's path from the settings file's path and turns the lock's state into the
 * one message shown before the program ends instead of running.
 */
#include "app/SingleInstance.h"

#include "context/Settings.h"

std::unique_ptr<FileLock> ClaimExeFolder() {
    std::string path = SettingsFilePath();
    // Swaps the last four characters, the ".ini" ending, for ".lock": "/x/ZIVOSales.ini" becomes
    // "/x/ZIVOSales.lock".
    path.replace(path.size() - std::string(".ini").size(), std::string::npos, ".lock");
    return std::make_unique<FileLock>(path);
}

std::optional<std::string> ReasonNotToRun(const FileLock& lock) {
    if (lock.Held()) return std::nullopt;
    const std::string executable = ExecutablePath();
    const std::string folder = executable.substr(0, executable.rfind('/') + 1);
    const std::string onlyOne = ". Er kan maar een ZIVOSales tegelijk met deze gegevens werken; dit programma stopt.";
    if (lock.HeldElsewhere()) return "ZIVOSales draait al vanuit " + folder + onlyOne;
    return "ZIVOSales kan niet nagaan of het al draait vanuit " + folder + ": " + lock.Failure() + onlyOne;
}
