/*
 * Runs the day-close counting screen on top of the shared van counting, holding the title, the
 * shown tab and the returns and route tables that the form draws. Saving and printing both go
 * through SaveNow, which asks about open route shops, builds the report, writes it through the
 * caller's save function and logs it. Only a written report leads to a message and a backup.
 */
#include "counting/DayClose.h"

#include "backup/Backup.h"
#include "base/PersonPort.h"
#include "context/DayLog.h"
#include "context/Settings.h"

#include <algorithm>

// ReturnsSection and NotVisitedSection give a totals line even for an empty list, so the body
// clears both.
TDayClose::TDayClose() : TVanCounting(kDayCloseCount), returns(ReturnsSection({})), route(NotVisitedSection({})) {
    // Only the column titles until the tab is shown and its figures worked out.
    returns.totals.clear();
    route.totals.clear();
}

void TDayClose::FormShow() {
    title = "ZIVOSales // Dagafsluiting - " + FormatDmy(CurrentWorkingDay());
    tab = DayCloseTab::Counted;
    ShowDifferences(false);
    OpenCount();
}

// The differences and returns are worked out when their tab is shown; the differences
// then follow every change of the count while it is.
void TDayClose::PageControlChange(DayCloseTab shown) {
    tab = shown;
    ShowDifferences(tab == DayCloseTab::Differences);
    if (tab == DayCloseTab::Returns) returns = ReturnsSection(ReturnsOfDay(CurrentWorkingDay()));
    if (tab == DayCloseTab::Route) route = NotVisitedSection(RouteOfDay(CurrentWorkingDay()));
}

void TDayClose::SaveReport(const std::function<void(const std::string& path, const Document&)>& save) {
    // Set first, so the scan field gets the focus also when the person declines to save.
    focus = FocusRequest::ScanField;
    if (const std::optional<SavedReport> saved = SaveNow(save)) {
        Person().Inform("De dagafsluiting is opgeslagen als " + saved->path);
        BackupAfterDayClose();
    }
}

std::optional<TDayClose::SavedReport> TDayClose::SaveNow(
    const std::function<void(const std::string& path, const Document&)>& save) {
    if (!OpenShopsAgreed()) return std::nullopt;
    // The report is built before the folder is made; the path is filled in once the folder exists.
    SavedReport saved{"", DayCloseDocument()};
    EnsureTodayFolder();
    saved.path = DayCloseReportPath();
    save(saved.path, saved.report);
    AppendDayLog("Dagafsluiting opgeslagen: " + saved.path);
    return saved;
}

bool TDayClose::OpenShopsAgreed() const {
    const std::vector<RouteStop> stops = RouteOfDay(CurrentWorkingDay());
    const auto open = std::count_if(stops.begin(), stops.end(), [](const RouteStop& s) { return s.Open(); });
    if (open == 0) return true;
    // For example 2 open stops ask "Nog 2 winkels zonder bezoek of reden. Toch opslaan?"; any
    // answer but Yes saves nothing.
    return Person().Ask("Nog " + std::to_string(open) + (open == 1 ? " winkel" : " winkels") +
                            " zonder bezoek of reden. Toch opslaan?",
                        false) == Answer::Yes;
}

void TDayClose::PrintReport(const std::function<void(const std::string& path, const Document&)>& save,
                            const std::function<std::string(const Document&)>& print) {
    focus = FocusRequest::ScanField;
    const std::optional<SavedReport> saved = SaveNow(save);
    if (!saved) return;
    const std::string whyNot = print(saved->report);
    if (whyNot.empty())
        Person().Inform("De dagafsluiting is afgedrukt en opgeslagen als " + saved->path);
    else
        Person().Inform(whyNot + " De dagafsluiting is wel opgeslagen als " + saved->path);
    // Runs whether or not the printer took the report, as the report was saved either way.
    BackupAfterDayClose();
}
