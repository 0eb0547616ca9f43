// What the reports of both van counts, the day close and the load check, say alike: dates,
// counted pieces, the count's size and the table of differences.
#pragma once

#include "base/Document.h"
#include "counting/DayCloseFigures.h"
#include "counting/VanCount.h"

#include <string>
#include <vector>

// "05-03-2024 17:02".
std::string DateAndTime(const LocalTime& t);
// On paper a table without rows is its heading with a line that says so.
DocumentSection OnPaper(DocumentSection section, const std::string& whenEmpty);

// "1 stuk", "85 stuks".
std::string Counted(long long number, const char* one, const char* more);
std::string PiecesText(int pieces);
// "12 artikelen, 85 stuks".
std::string CountSize(const VanCountSummary& count);
// "Telling sinds 05-03-2024 17:02: 12 artikelen, 85 stuks", or that nothing was counted.
std::string VanCountText(const VanCountSummary& count);

// The tables, with their column titles also while they have no rows; one totals line.
DocumentSection DifferencesSection(const DifferenceList& differences);
// One line of the differences table, and its totals line.
std::vector<std::string> DifferenceRow(const Difference& line);
std::string DifferencesTotal(const DifferenceList& differences);
