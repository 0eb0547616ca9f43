/*
 * Finds today's day log and appends time-stamped lines to it, and at start-up clears crash
 * leftovers from the executable folder, bestel and its day folders. Appends go through
 * AppendDayLogIn, which builds the day folder from the given root and creates it on every append,
 * so a date change since start-up still lands in a new folder.
 */
#include "context/DayLog.h"

#include "base/Clock.h"
#include "base/TextFile.h"
#include "context/Settings.h"

#include <algorithm>
#include <filesystem>

std::string DayLogPath() { return TodayFolder() + "/LogVandaag.txt"; }

void RemoveTemporaryFilesOfACrash() {
    RemoveTemporaryFiles(Settings.ExeFolder);
    RemoveTemporaryFiles(BestelFolder());
    std::error_code error;
    // With the error_code form, a missing or unreadable bestel folder ends the loop instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(BestelFolder(), error)) {
        const std::string name = entry.path().filename();
        // Only names of exactly eight digits, such as "20240305", count as day folders;
        // symlink_status means a link pointing to a folder is not followed.
        if (name.size() == 8 && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            entry.symlink_status(error).type() == std::filesystem::file_type::directory)
            RemoveTemporaryFiles(entry.path());
    }
}

void CreateDayLogIfMissing() {
    std::string path = DayLogPath();
    if (!FileExists(path)) AppendFileBytes(path, "");
}

void AppendDayLog(const std::string& message) { AppendDayLogIn(Settings.ExeFolder, message); }

void AppendDayLogIn(const std::string& exeFolder, const std::string& message) {
    const LocalTime now = LocalNow();
    // The folder is built from exeFolder here rather than through TodayFolder(), which reads
    // Settings.
    const std::string folder = exeFolder + "/bestel/" + FormatYmd(now);
    ForceDirectories(folder);
    AppendFileBytes(folder + "/LogVandaag.txt", FormatYmdHm(now) + " " + message + kLineEnd);
}
