#include "backoffice/DayCloseReport.h"

#include "backoffice/LoadCheckReport.h"
#include "context/DayLog.h"
#include "context/Settings.h"
#include "visit/Route.h"

#include <cstdio>

namespace {
// "1 stuk", "2 stuks".
std::string Counted(long long number, const char* one, const char* more) {
    return std::to_string(number) + " " + (number == 1 ? one : more);
}

std::string Signed(int number) { return (number > 0 ? "+" : "") + std::to_string(number); }

const char* KindText(DifferenceKind kind) {
    switch (kind) {
        case DifferenceKind::Short:
            return "Tekort";
        case DifferenceKind::Over:
            return "Teveel";
        case DifferenceKind::NotScanned:
            return "Niet gescand";
    }
    return "";
}
}  // namespace

std::string DateAndTime(const LocalTime& t) {
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", t.hour, t.minute);
    return FormatDmy(t) + " " + time;
}

DocumentSection OnPaper(DocumentSection section, const std::string& whenEmpty) {
    if (section.rows.empty()) {
        section.columns.clear();
        section.totals = {whenEmpty};
    }
    return section;
}

std::string PiecesText(int pieces) { return Counted(pieces, "stuk", "stuks"); }

std::string CountSize(const VanCountSummary& count) {
    return Counted(count.articles, "artikel", "artikelen") + ", " + PiecesText(count.pieces);
}

std::string VanCountText(const VanCountSummary& count) {
    if (!count.since) return "Er is nog niets geteld.";
    return "Telling sinds " + DateAndTime(*count.since) + ": " + CountSize(count);
}

// Column widths are shares of the line; the screen's grids divide their width the same way.
DocumentSection DifferencesSection(const DifferenceList& differences) {
    DocumentSection section{"Verschillen",
                            {{"APN", 100, true},
                             {"Omschrijving", 330},
                             {"Verwacht", 120, true},
                             {"Geteld", 100, true},
                             {"Verschil", 110, true},
                             {"Soort", 150}},
                            {},
                            {DifferencesTotal(differences)}};
    section.rows.reserve(differences.lines.size());
    for (const Difference& line : differences.lines) section.rows.push_back(DifferenceRow(line));
    return section;
}

std::vector<std::string> DifferenceRow(const Difference& line) {
    const CountedArticle& a = line.article;
    return {std::to_string(a.apn),     a.description,         std::to_string(a.expected),
            std::to_string(a.counted), Signed(line.Pieces()), KindText(line.kind)};
}

std::string DifferencesTotal(const DifferenceList& differences) {
    return "Tekort: " + PiecesText(differences.piecesShort) + "   Teveel: " + PiecesText(differences.piecesOver);
}

DocumentSection ReturnsSection(const ReturnsToHandIn& returns) {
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
                {std::to_string(stop.customer), stop.name, stop.place, stop.reason.empty() ? "open" : stop.reason});
    return section;
}

Document DayCloseDocument() {
    const LocalTime now = LocalNow();
    Document document;
    document.title = "Dagafsluiting " + FormatDmy(now);
    document.headerLines = {
        "Filiaal " + std::to_string(Settings.filiaalnummer) + ", medewerker " + std::to_string(Settings.persnr),
        VanCountText(Summarise(ReadVanCount(kDayCloseCount.table))), LoadCheckOfDayText(now),
        "Opgemaakt op " + DateAndTime(now)};
    document.sections = {
        OnPaper(DifferencesSection(VanDifferences(kDayCloseCount.table)), "Geen verschillen: de telling klopt."),
        OnPaper(ReturnsSection(ReturnsOfDay(now)), "Geen retouren vandaag."),
        OnPaper(VisitsSection(VisitsOfDay(now)), "Geen bezoeken vandaag.")};
    DocumentSection route = NotVisitedSection(RouteOfDay(now));
    if (route.rows.empty()) route.columns.clear();  // every shop visited: the count alone
    document.sections.push_back(std::move(route));
    document.footer = document.title + ", opgemaakt op " + DateAndTime(now);
    return document;
}

std::string DayCloseReportPath() { return TodayFolder() + "/Dagafsluiting" + FormatYmd(LocalNow()) + ".pdf"; }
