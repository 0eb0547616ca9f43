#include "app/SingleInstance.h"

#include "context/Settings.h"

std::unique_ptr<FileLock> ClaimExeFolder() {
    std::string path = SettingsFilePath();
    path.replace(path.size() - std::string(".ini").size(), std::string::npos, ".lock");
    return std::make_unique<FileLock>(path);
}

std::string AlreadyRunningText() {
    const std::string executable = ExecutablePath();
    const std::string folder = executable.substr(0, executable.rfind('/') + 1);
    return "ZIVOSales draait al vanuit " + folder +
           ". Er kan maar een ZIVOSales tegelijk met deze gegevens werken; dit programma stopt.";
}
