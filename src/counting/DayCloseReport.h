// The day-close report: the differences of the count, the returned goods to hand in,
// the day's visits and its route, as a document for the day folder ("Dagafsluiting" + yyyymmdd + ".pdf")
// and the printer, and as the tables the counting screen shows.
#pragma once

#include "counting/CountReport.h"
#include "counting/DayCloseFigures.h"
#include "exchange/Outbox.h"
#include "route/DayRoute.h"

#include <string>

// The tables, with their column titles also while they have no rows; one totals line.
DocumentSection ReturnsSection(const ReturnsToHandIn& returns);
DocumentSection VisitsSection(const std::vector<DayVisit>& visits);
// The day's route: "Bezocht N van M", and each shop not visited with its reason, or "open".
DocumentSection NotVisitedSection(const std::vector<RouteStop>& route);

// What has not left the van (order files and mails, with their state), or "Alles is
// verstuurd.".
DocumentSection NotLeftSection(const std::vector<OutboxEntry>& outbox);

// The whole report as it stands at this moment, with today's returns and visits.
Document DayCloseDocument();

// The report's path in today's day folder.
std::string DayCloseReportPath();
