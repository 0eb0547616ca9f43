/*
 * Gives the local time, or a moment fixed for tests, and does day arithmetic, working-day lookup
 * and text formatting on LocalTime. fixedClock is the only shared state: after SetFixedClock gets
 * a moment, LocalNow and CurrentWorkingDay return it until SetFixedClock(std::nullopt) clears it.
 * Day shifts go through mktime, so month and year ends come out right.
 */
#include "base/Clock.h"

#include <cstdio>
#include <ctime>
#include <tuple>

namespace {
std::optional<LocalTime> fixedClock;

// tm counts years from 1900 and months from 0.
LocalTime FromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// The pattern decides how many of the six numbers are used; snprintf ignores the rest.
std::string Format(const char* pattern, int a, int b, int c, int d = 0, int e = 0, int f = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c, d, e, f);
    return buffer;
}
}  // namespace

LocalTime LocalNow() {
    if (fixedClock) return *fixedClock;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return FromTm(tm);
}

void SetFixedClock(std::optional<LocalTime> moment) { fixedClock = moment; }

bool EarlierThan(const LocalTime& a, const LocalTime& b) {
    // The fields are compared as a tuple, year first, down to the second.
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

LocalTime AddDays(const LocalTime& moment, int days) {
    std::tm tm{};
    tm.tm_year = moment.year - 1900;
    tm.tm_mon = moment.month - 1;
    // The day may run past the month: 31 January plus 1 gives tm_mday 32, and mktime normalises
    // this to 1 February.
    tm.tm_mday = moment.day + days;
    tm.tm_hour = 12;  // noon keeps a daylight-saving jump from changing the date
    // -1 lets mktime work out whether daylight saving applies on the new date.
    tm.tm_isdst = -1;
    std::mktime(&tm);
    LocalTime shifted = FromTm(tm);
    // The time was set to noon only for mktime, so the time of day is taken from the original
    // moment.
    shifted.hour = moment.hour;
    shifted.minute = moment.minute;
    shifted.second = moment.second;
    return shifted;
}

LocalTime WorkingDayOf(const LocalTime& moment) {
    // Example: 02:30 on 1 February is before 04:00, so it counts as 31 January. 04:00 or later
    // stays on 1 February.
    const LocalTime day = moment.hour < kWorkingDayStartHour ? AddDays(moment, -1) : moment;
    return {day.year, day.month, day.day, 0, 0, 0};
}

LocalTime WorkingDayStart(const LocalTime& day) { return {day.year, day.month, day.day, kWorkingDayStartHour, 0, 0}; }

LocalTime CurrentWorkingDay() { return WorkingDayOf(LocalNow()); }

std::string FormatYmd(const LocalTime& t) { return Format("%04d%02d%02d", t.year, t.month, t.day); }

std::string FormatYmdHm(const LocalTime& t) {
    return Format("%04d%02d%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
}

// Format needs three numbers; the third is 0 and the pattern leaves it unused.
std::string FormatHhmm(const LocalTime& t) { return Format("%02d%02d", t.hour, t.minute, 0); }

std::string FormatStamp12(const LocalTime& t) {
    return Format("%04d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute);
}

std::string FormatDmy(const LocalTime& t) { return Format("%02d-%02d-%04d", t.day, t.month, t.year); }

std::string FormatDatabaseDateTime(const LocalTime& t) {
    return Format("%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::optional<LocalTime> ParseDatabaseDateTime(const std::string& text) {
    LocalTime t;
    int fields =
        std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second);
    // A date alone (3 fields) is accepted and the time stays 00:00:00. The fields are not
    // range-checked.
    if (fields < 3) return std::nullopt;
    return t;
}
