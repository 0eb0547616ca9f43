// The day-close report: the differences of the count, the returned goods to hand in,
// the day's visits and its route, as a document for the day folder ("Dagafsluiting" + yyyymmdd + ".pdf")
// and the printer, and as the tables the counting screen shows.
#pragma once

#include "backoffice/DayCloseFigures.h"
#include "backoffice/VanCount.h"
#include "base/Document.h"
#include "visit/DayRoute.h"

#include <string>

// "05-03-2024 17:02".
std::string DateAndTime(const LocalTime& t);
// On paper a table without rows is its heading with a line that says so.
DocumentSection OnPaper(DocumentSection section, const std::string& whenEmpty);

// "1 stuk", "85 stuks".
std::string PiecesText(int pieces);
// "12 artikelen, 85 stuks".
std::string CountSize(const VanCountSummary& count);
// "Telling sinds 05-03-2024 17:02: 12 artikelen, 85 stuks", or that nothing was counted.
std::string VanCountText(const VanCountSummary& count);

// The tables, with their column titles also while they have no rows; one totals line.
DocumentSection DifferencesSection(const DifferenceList& differences);
DocumentSection ReturnsSection(const ReturnsToHandIn& returns);
DocumentSection VisitsSection(const std::vector<DayVisit>& visits);
// One line of the differences table, and its totals line.
std::vector<std::string> DifferenceRow(const Difference& line);
std::string DifferencesTotal(const DifferenceList& differences);
// The day's route: "Bezocht N van M", and each shop not visited with its reason, or "open".
DocumentSection NotVisitedSection(const std::vector<RouteStop>& route);

// The whole report as it stands at this moment, with today's returns and visits.
Document DayCloseDocument();

// The report's path in today's day folder.
std::string DayCloseReportPath();
