/*
 * Turns the day-close figures into document sections, each with its column titles, text rows and
 * totals lines, and puts them together into the report. The same section builders feed the
 * counting screen's tabs. DayCloseDocument reads the count, differences, returns, visits, route
 * and outbox at one moment and gives them one title and footer.
 */
#include "counting/DayCloseReport.h"

#include "context/DayLog.h"
#include "context/Settings.h"
#include "counting/LoadCheckReport.h"
#include "exchange/Outbox.h"
#include "route/Route.h"

DocumentSection ReturnsSection(const ReturnsToHandIn& returns) {
    // The totals line is built even when there are no returns.
    DocumentSection section{
        "Retouren om in te leveren",
        {{"APN", 100, true}, {"Omschrijving", 450}, {"Retour 50 %", 170, true}, {"Retour 100 %", 180, true}},
        {},
        {"Totaal retour 50 %: " + PiecesText(returns.halfCredit) +
         "   retour 100 %: " + PiecesText(returns.fullCredit)}};
    for (const ReturnLine& line : returns.lines)
        section.rows.push_back({std::to_string(line.apn), line.description, std::to_string(line.halfCredit),
                                std::to_string(line.fullCredit)});
    return section;
}

DocumentSection VisitsSection(const std::vector<DayVisit>& visits) {
    DocumentSection section{
        "Bezoeken van vandaag", {{"Klant", 100, true}, {"Naam", 300}, {"Plaats", 200}, {"Bestellingen", 300}}, {}, {}};
    long long orders = 0;
    for (const DayVisit& visit : visits) {
        std::string numbers;
        for (const VisitOrder& order : visit.orders)
            numbers += (numbers.empty() ? "" : ", ") + std::to_string(order.number);
        orders += static_cast<long long>(visit.orders.size());
        section.rows.push_back({std::to_string(visit.customer), visit.name, visit.place, numbers});
    }
    // Filled after the loop, as it needs the order count of every visit.
    section.totals = {Counted(static_cast<long long>(visits.size()), "klant", "klanten") + ", " +
                      Counted(orders, "bestelling", "bestellingen")};
    return section;
}

DocumentSection NotVisitedSection(const std::vector<RouteStop>& route) {
    DocumentSection section{
        "Route", {{"Klant", 100, true}, {"Naam", 300}, {"Plaats", 200}, {"Reden", 300}}, {}, {RouteCount(route)}};
    for (const RouteStop& stop : route)
        if (!stop.visited)
            section.rows.push_back(
                {std::to_string(stop.customer), stop.name, stop.place, stop.Open() ? "open" : stop.reason});
    return section;
}

DocumentSection NotLeftSection(const std::vector<OutboxEntry>& outbox) {
    DocumentSection section{"Nog niet verstuurd", {{"Soort", 150}, {"Wat", 550}, {"Status", 300}}, {}, {}};
    for (const OutboxEntry& entry : outbox)
        if (entry.state != mailstate::kSent) section.rows.push_back({entry.soort, entry.what, entry.status});
    // When everything is sent, the table loses its column titles and shows only "Alles is
    // verstuurd.".
    if (section.rows.empty()) {
        section.columns.clear();
        section.totals = {"Alles is verstuurd."};
    }
    return section;
}

Document DayCloseDocument() {
    // One moment serves the working day, the header time and the footer, so they agree.
    const LocalTime now = LocalNow();
    const LocalTime day = WorkingDayOf(now);
    Document document;
    document.title = "Dagafsluiting " + FormatDmy(day);
    document.headerLines = {
        "Filiaal " + std::to_string(Settings.filiaalnummer) + ", medewerker " + std::to_string(Settings.persnr),
        VanCountText(Summarise(ReadVanCount(kDayCloseCount.table))), LoadCheckOfDayText(day),
        "Opgemaakt op " + DateAndTime(now)};
    // Without the visit history the header says that visits and returns come only from open
    // orders.
    if (!VisitHistoryAvailable())
        document.headerLines.push_back(kNoVisitHistory +
                                       "; bezoeken en retouren alleen van bestellingen die nog open zijn.");
    document.sections = {
        OnPaper(DifferencesSection(VanDifferences(kDayCloseCount.table)), "Geen verschillen: de telling klopt."),
        OnPaper(ReturnsSection(ReturnsOfDay(day)), "Geen retouren vandaag."),
        OnPaper(VisitsSection(VisitsOfDay(day)), "Geen bezoeken vandaag.")};
    DocumentSection route = NotVisitedSection(RouteOfDay(day));
    if (route.rows.empty()) route.columns.clear();  // every shop visited: the count alone
    document.sections.push_back(std::move(route));
    document.sections.push_back(NotLeftSection(OutboxEntries()));
    // The footer repeats the title with the same time as the header.
    document.footer = document.title + ", opgemaakt op " + DateAndTime(now);
    return document;
}

// One name per working day, so a later save of the same day writes the same path.
std::string DayCloseReportPath() { return TodayFolder() + "/Dagafsluiting" + FormatYmd(CurrentWorkingDay()) + ".pdf"; }
