// The load check on paper: its differences, codes that counted nothing and the signature
// of the one who loaded the van, for the day folder ("Laadcontrole" + yyyymmdd + ".pdf")
// and the printer; and the figures of a saved check, kept for the day close's report.
#pragma once

#include "counting/CountReport.h"

#include <optional>
#include <string>

// What the van should hold in all: the articles it should hold any of, and their pieces.
struct ExpectedLoad {
    int lines = 0;
    int pieces = 0;
};
ExpectedLoad ExpectedLoadOfVan();

// The count against what is expected: "Regels 37 van 52, stuks 410 van 436", or while
// counting blind only what was counted, "Regels 37, stuks 410".
std::string LoadCheckRunningText(const VanCountSummary& count, const ExpectedLoad& expected, bool blind);

struct LoadCheckFigures {
    std::string runningText;  // as above, not blind
    DifferenceList differences;
    DocumentSection unknown;
    std::string signerName;
};
Document LoadCheckDocument(const LoadCheckFigures& figures);

// The check's path in today's day folder.
std::string LoadCheckReportPath();

// A saved check: when, the count's size and the pieces short and over.
struct SavedLoadCheck {
    LocalTime saved;
    int lines = 0;
    int pieces = 0;
    int piecesShort = 0;
    int piecesOver = 0;
};
// Keeps the figures of the check saved now, in place of an earlier one of the same day.
void RecordSavedLoadCheck(const VanCountSummary& count, const DifferenceList& differences);
std::optional<SavedLoadCheck> SavedLoadCheckOf(const LocalTime& day);
// The day close's line about the day's load check, saved or not.
std::string LoadCheckOfDayText(const LocalTime& day);
