/*
 * Builds the load check report. It adds up the expected load from ExpectedVanStock and writes the
 * running line of count against expected. It lays out the printable Document and keeps one row of
 * a saved check's figures per working day in the laadcontrole table, which the day close reads
 * back. Without that table, saved figures are neither written nor read.
 */
#include "counting/LoadCheckReport.h"

#include "context/DayLog.h"
#include "context/Settings.h"
#include "store/SalesDM.h"

namespace {
constexpr const char* kSavedLoadChecks = "laadcontrole";
}  // namespace

ExpectedLoad ExpectedLoadOfVan() {
    ExpectedLoad load;
    for (const ArticleStock& article : ExpectedVanStock()) {
        // Articles expected at zero or less are skipped: expected values 3, 0, -1 and 5 give 2
        // lines and 8 pieces.
        if (article.expected <= 0) continue;
        ++load.lines;
        load.pieces += article.expected;
    }
    return load;
}

std::string LoadCheckRunningText(const VanCountSummary& count, const ExpectedLoad& expected, bool blind) {
    // For example, blind with 2 articles and 8 pieces gives "Regels 2, stuks 8".
    if (blind) return "Regels " + std::to_string(count.articles) + ", stuks " + std::to_string(count.pieces);
    return "Regels " + std::to_string(count.articles) + " van " + std::to_string(expected.lines) + ", stuks " +
           std::to_string(count.pieces) + " van " + std::to_string(expected.pieces);
}

Document LoadCheckDocument(const LoadCheckFigures& figures) {
    const LocalTime now = LocalNow();
    Document document;
    // The title and footer use the working day and time of this one moment.
    document.title = "Laadcontrole " + FormatDmy(WorkingDayOf(now));
    document.headerLines = {
        "Filiaal " + std::to_string(Settings.filiaalnummer) + ", medewerker " + std::to_string(Settings.persnr),
        figures.runningText, "Opgemaakt op " + DateAndTime(now)};
    // The differences section is always present, and OnPaper gives the line to print when it is
    // empty. The unknown codes are added only when there are some.
    document.sections = {OnPaper(DifferencesSection(figures.differences), "Geen verschillen: de lading klopt.")};
    if (!figures.unknown.rows.empty()) document.sections.push_back(figures.unknown);
    document.signature = DocumentSignature{"Geladen en geteld door", "Naam: " + figures.signerName, "Niet getekend"};
    document.footer = document.title + ", opgemaakt op " + DateAndTime(now);
    return document;
}

// The file name holds the current working day as yyyymmdd, so each working day has one path and a
// second save replaces the first.
std::string LoadCheckReportPath() { return TodayFolder() + "/Laadcontrole" + FormatYmd(CurrentWorkingDay()) + ".pdf"; }

void RecordSavedLoadCheck(const VanCountSummary& count, const DifferenceList& differences) {
    // With no laadcontrole table, nothing is recorded and no error is raised.
    if (DMsales->missingTables.Lacks(kSavedLoadChecks)) return;
    const LocalTime now = LocalNow();
    DMsales->DBsales.Execute(
        "replace into laadcontrole "
        "values(str_to_date(:dag,'%Y%m%d'),str_to_date(:moment,'%Y%m%d%H%i'),:regels,:stuks,:tekort,:teveel)",
        {SqlValue::Str(FormatYmd(WorkingDayOf(now))), SqlValue::Str(FormatStamp12(now)), SqlValue::Int(count.articles),
         SqlValue::Int(count.pieces), SqlValue::Int(differences.piecesShort), SqlValue::Int(differences.piecesOver)});
}

std::optional<SavedLoadCheck> SavedLoadCheckOf(const LocalTime& day) {
    if (DMsales->missingTables.Lacks(kSavedLoadChecks)) return std::nullopt;
    const RowData data = DMsales->DBsales.Query(
        "select date_format(opgeslagen,'%Y-%m-%d %H:%i:%s'),regels,stuks,tekort,teveel from laadcontrole"
        " where dag=str_to_date(:dag,'%Y%m%d')",
        {SqlValue::Str(FormatYmd(day))});
    // No row for the day means no saved check.
    if (data.RowCount() == 0) return std::nullopt;
    // An unreadable saved time becomes a default LocalTime.
    return SavedLoadCheck{ParseDatabaseDateTime(std::string(data.Text(0, 0))).value_or(LocalTime{}), data.Number(0, 1),
                          data.Number(0, 2), data.Number(0, 3), data.Number(0, 4)};
}

std::string LoadCheckOfDayText(const LocalTime& day) {
    const std::optional<SavedLoadCheck> check = SavedLoadCheckOf(day);
    if (!check) return "Laadcontrole: vandaag niet opgeslagen.";
    return "Laadcontrole opgeslagen op " + DateAndTime(check->saved) + ": " +
           CountSize({check->lines, check->pieces, std::nullopt}) + ", tekort " + PiecesText(check->piecesShort) +
           ", teveel " + PiecesText(check->piecesOver);
}
