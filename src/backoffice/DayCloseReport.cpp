/*
 * Turns the van count, differences, returns and visits into text and report tables for the
 * day-close document. The document is rebuilt from the store and the clock each time it is asked
 * for, so its figures are those at the moment of saving or printing.
 */
#include "backoffice/DayCloseReport.h"

#include "context/DayLog.h"
#include "context/Settings.h"

#include <cstdio>

namespace {
// Singular only for exactly 1: 0 gives "0 artikelen".
std::string Articles(int articles) { return std::to_string(articles) + (articles == 1 ? " artikel" : " artikelen"); }

// A plus sign for positive numbers only: 2 gives "+2", -2 keeps its minus, and 0 stays "0".
std::string Signed(int number) { return (number > 0 ? "+" : "") + std::to_string(number); }

std::string DateAndTime(const LocalTime& t) {
    char time[8];
    // Zero-padded hour and minute: 9 and 5 give "09:05". Eight bytes hold the five characters and
    // the terminator.
    std::snprintf(time, sizeof time, "%02d:%02d", t.hour, t.minute);
    return FormatDmy(t) + " " + time;
}

const char* KindText(DifferenceKind kind) {
    switch (kind) {
    case DifferenceKind::Short: return "Tekort";
    case DifferenceKind::Over: return "Teveel";
    case DifferenceKind::NotScanned: return "Niet gescand";
    }
    // Reached only for a value outside the three kinds, which then shows no text.
    return "";
}
}  // namespace

std::string PiecesText(int pieces) { return std::to_string(pieces) + (pieces == 1 ? " stuk" : " stuks"); }

// 3 articles and 7 pieces give "3 artikelen, 7 stuks".
std::string CountSize(const VanCountSummary& count) { return Articles(count.articles) + ", " + PiecesText(count.pieces); }

std::string VanCountText(const VanCountSummary& count) {
    // Without a start moment the count is reported as empty.
    if (!count.since) return "Er is nog niets geteld.";
    return "Telling sinds " + DateAndTime(*count.since) + ": " + CountSize(count);
}

ReportTable DifferencesTable(const DifferenceList& differences) {
    // Each column is a title and a width, with the third field set on the numeric columns. Rows
    // are filled below; the last two strings are the totals line and the text shown when there are
    // no rows.
    ReportTable table{"Verschillen",
                      {{"APN", 100, true},
                       {"Omschrijving", 330},
                       {"Verwacht", 120, true},
                       {"Geteld", 100, true},
                       {"Verschil", 110, true},
                       {"Soort", 150}},
                      {},
                      "Tekort: " + PiecesText(differences.piecesShort) + "   Teveel: " + PiecesText(differences.piecesOver),
                      "Geen verschillen: de telling klopt."};
    for (const Difference& line : differences.lines) {
        const CountedArticle& a = line.article;
        table.rows.push_back({std::to_string(a.apn), a.description, std::to_string(a.expected),
                              std::to_string(a.counted), Signed(line.Pieces()), KindText(line.kind)});
    }
    return table;
}

ReportTable ReturnsTable(const ReturnsToHandIn& returns) {
    ReportTable table{"Retouren om in te leveren",
                      {{"APN", 100, true}, {"Omschrijving", 450}, {"Retour 50 %", 170, true}, {"Retour 100 %", 180, true}},
                      {},
                      "Totaal retour 50 %: " + PiecesText(returns.halfCredit) + "   retour 100 %: " +
                          PiecesText(returns.fullCredit),
                      "Geen retouren vandaag."};
    for (const ReturnLine& line : returns.lines)
        table.rows.push_back({std::to_string(line.apn), line.description, std::to_string(line.halfCredit),
                              std::to_string(line.fullCredit)});
    return table;
}

ReportTable VisitsTable(const std::vector<DayVisit>& visits) {
    ReportTable table{"Bezoeken van vandaag",
                      {{"Klant", 100, true}, {"Naam", 300}, {"Plaats", 200}, {"Bestellingen", 300}},
                      {},
                      {},
                      "Geen bezoeken vandaag."};
    // Orders are summed across visits for the totals line: 2 visits with 1 and 3 orders give "2
    // klanten, 4 bestellingen".
    size_t orders = 0;
    for (const DayVisit& visit : visits) {
        std::string numbers;
        for (const VisitOrder& order : visit.orders) numbers += (numbers.empty() ? "" : ", ") + std::to_string(order.number);
        orders += visit.orders.size();
        table.rows.push_back({std::to_string(visit.customer), visit.name, visit.place, numbers});
    }
    table.totals = std::to_string(visits.size()) + " klanten, " + std::to_string(orders) + " bestellingen";
    return table;
}

ReportDocument DayCloseDocument() {
    // One clock reading feeds the title, the returns, the visits and the made-at line, so they all
    // agree on the day.
    const LocalTime now = LocalNow();
    return {"Dagafsluiting " + FormatDmy(now),
            {"Filiaal " + std::to_string(Settings.filiaalnummer) + ", medewerker " + std::to_string(Settings.persnr),
             VanCountText(SummariseVanCount()), "Opgemaakt op " + DateAndTime(now)},
            {DifferencesTable(VanDifferences()), ReturnsTable(ReturnsOfDay(now)), VisitsTable(VisitsOfDay(now))}};
}

// Named by the day only, so a second save on the same day writes to the same path.
std::string DayCloseReportPath() { return TodayFolder() + "/Dagafsluiting" + FormatYmd(LocalNow()) + ".pdf"; }
