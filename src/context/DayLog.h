// The day log "LogVandaag.txt" in today's day folder (context/Settings.h: TodayFolder): one
// line per entry, "yyyymmdd hh:mm", a blank and the message, lines ended by CR LF.
#pragma once

#include <string>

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
// The same into the day log below exeFolder, for work beside the screen's thread that must
// not read Settings (the mail sender).
void AppendDayLogIn(const std::string& exeFolder, const std::string& message);
