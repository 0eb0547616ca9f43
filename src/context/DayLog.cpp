#include "context/DayLog.h"

#include "base/Clock.h"
#include "base/TextFile.h"
#include "context/Settings.h"

std::string BestelFolder() { return Settings.ExeFolder + "/bestel"; }

std::string DayFolderFor(const std::string& yyyymmdd) { return BestelFolder() + "/" + yyyymmdd; }

std::string TodayFolder() { return DayFolderFor(FormatYmd(LocalNow())); }

std::string EnsureTodayFolder() {
    std::string folder = TodayFolder();
    ForceDirectories(folder);
    return folder;
}

std::string DayLogPath() { return TodayFolder() + "/LogVandaag.txt"; }

void CreateDayLogIfMissing() {
    std::string path = DayLogPath();
    if (!FileExists(path)) AppendFileBytes(path, "");
}

void AppendDayLog(const std::string& message) {
    LocalTime now = LocalNow();
    std::string path = EnsureTodayFolder() + "/LogVandaag.txt";
    AppendFileBytes(path, FormatYmdHm(now) + " " + message + kLineEnd);
}
