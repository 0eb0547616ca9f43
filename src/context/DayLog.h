// The day log "LogVandaag.txt" in today's day folder: one line per entry,
// "yyyymmdd hh:mm", a blank and the message, lines ended by CR LF.
#pragma once

#include <string>

// ExeFolder/bestel: the XML order files that wait for upload, and the day folders.
std::string BestelFolder();
// ExeFolder/bestel/<yyyymmdd> for the given date text.
std::string DayFolderFor(const std::string& yyyymmdd);
// Today's day folder.
std::string TodayFolder();
// Today's day folder, created with any missing parents when the date changed since start-up.
std::string EnsureTodayFolder();
std::string DayLogPath();

// Removes the temporary files that a crash left in ExeFolder, in bestel and in the day
// folders (base/TextFile.h: IsTemporaryFileName); everything else stays. For the start,
// while no other copy can be writing there.
void RemoveTemporaryFilesOfACrash();

// Creates today's day log empty when it does not exist yet; an existing one is left alone.
void CreateDayLogIfMissing();

// Appends one time-stamped line. A missing day folder or day log (the date changed since
// start-up) is created rather than failing. File errors are thrown as FileError.
void AppendDayLog(const std::string& message);
