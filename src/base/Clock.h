// The local wall clock and the date and time formats the day files use.
// Tests can fix the clock so that folder names and log lines are predictable.
#pragma once

#include <optional>
#include <string>

struct LocalTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The current local date and time, or the fixed moment set for tests.
LocalTime LocalNow();
void SetFixedClock(std::optional<LocalTime> moment);

// Whether a is an earlier moment than b.
bool EarlierThan(const LocalTime& a, const LocalTime& b);

// The same moment shifted by whole days (calendar-correct, local time).
LocalTime AddDays(const LocalTime& moment, int days);

// The working day runs from 04:00 to 04:00: an evening's work saved after midnight still
// belongs to the day it began. Counts, visits, returns and the route go by it; the day
// folders and the day log keep their calendar dates.
inline constexpr int kWorkingDayStartHour = 4;
// The date of the working day the moment falls in (its time 00:00:00).
LocalTime WorkingDayOf(const LocalTime& moment);
// The moment the working day of that date begins: 04:00 on it.
LocalTime WorkingDayStart(const LocalTime& day);
// The working day of now.
LocalTime CurrentWorkingDay();

std::string FormatYmd(const LocalTime& t);      // 20240131
std::string FormatYmdHm(const LocalTime& t);    // 20240131 14:05
std::string FormatHhmm(const LocalTime& t);     // 1405
std::string FormatStamp12(const LocalTime& t);  // 202401311405
std::string FormatDmy(const LocalTime& t);      // 31-01-2024

std::string FormatDatabaseDateTime(const LocalTime& t);  // 2024-01-31 14:05:09

// Reads "yyyy-mm-dd hh:mm:ss" (or the date alone) as the database returns it.
std::optional<LocalTime> ParseDatabaseDateTime(const std::string& text);
