#include "counting/DayClose.h"

#include "base/PersonPort.h"
#include "context/DayLog.h"
#include "context/Settings.h"

#include <algorithm>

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
    focus = FocusRequest::ScanField;
    if (!OpenShopsAgreed()) return;
    const Document report = DayCloseDocument();
    EnsureTodayFolder();
    const std::string path = DayCloseReportPath();
    save(path, report);
    AppendDayLog("Dagafsluiting opgeslagen: " + path);
    Person().Inform("De dagafsluiting is opgeslagen als " + path);
}

bool TDayClose::OpenShopsAgreed() const {
    const std::vector<RouteStop> stops = RouteOfDay(CurrentWorkingDay());
    const auto open = std::count_if(stops.begin(), stops.end(), [](const RouteStop& s) { return s.Open(); });
    if (open == 0) return true;
    return Person().Ask("Nog " + std::to_string(open) + (open == 1 ? " winkel" : " winkels") +
                            " zonder bezoek of reden. Toch opslaan?",
                        false) == Answer::Yes;
}

void TDayClose::PrintReport(const std::function<bool(const Document&)>& print) {
    focus = FocusRequest::ScanField;
    if (!print(DayCloseDocument()))
        Person().Inform("Afdrukken is niet gelukt: er is geen printer ingesteld, of de printer neemt niets aan.");
}
