/*
 * Formats what the count reports share: counted nouns, date and time, the table of differences and
 * its totals line. DifferencesSection sets up the columns and the totals line first and then adds
 * one row per difference through DifferenceRow. OnPaper swaps an empty table's columns for a
 * single line that says so.
 */
#include "counting/CountReport.h"

#include <cstdio>

std::string Counted(long long number, const char* one, const char* more) {
    // Only exactly 1 takes the singular: 0 gives "0 stuks" and -1 gives "-1 stuks".
    return std::to_string(number) + " " + (number == 1 ? one : more);
}

namespace {
// Only positive numbers get a plus sign: 3 gives "+3", -2 gives "-2", and 0 gives "0".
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
    // A kind that the switch does not list leaves the Soort cell empty.
    return "";
}
}  // namespace

std::string DateAndTime(const LocalTime& t) {
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", t.hour, t.minute);
    return FormatDmy(t) + " " + time;
}

DocumentSection OnPaper(DocumentSection section, const std::string& whenEmpty) {
    // The section arrives as a copy; one that has rows comes back unchanged.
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
    // The totals line is worked out from the list's stored piecesShort and piecesOver, not summed
    // from the rows.
    DocumentSection section{"Verschillen",
                            {{"APN", 100, true},
                             {"Omschrijving", 330},
                             {"Verwacht", 120, true},
                             {"Geteld", 100, true},
                             {"Verschil", 110, true},
                             {"Soort", 150}},
                            {},
                            {DifferencesTotal(differences)}};
    // Reserving space up front means the rows are never reallocated while one row is added per
    // difference line.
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
    // Three spaces keep the two totals apart on a single line, for example "Tekort: 2 stuks
    // Teveel: 1 stuk".
    return "Tekort: " + PiecesText(differences.piecesShort) + "   Teveel: " + PiecesText(differences.piecesOver);
}
