#include "backoffice/DayClose.h"

#include "base/PersonPort.h"
#include "context/DayLog.h"

TDayClose::TDayClose() : TVanCounting(kDayCloseCount), returns(ReturnsSection({})) {
    // Only the column titles until the tab is shown and its figures worked out.
    returns.totals.clear();
}

void TDayClose::FormShow() {
    title = "ZIVOSales // Dagafsluiting - " + FormatDmy(LocalNow());
    tab = DayCloseTab::Counted;
    ShowDifferences(false);
    OpenCount();
}

// The differences and returns are worked out when their tab is shown; the differences
// then follow every change of the count while it is.
void TDayClose::PageControlChange(DayCloseTab shown) {
    tab = shown;
    ShowDifferences(tab == DayCloseTab::Differences);
    if (tab == DayCloseTab::Returns) returns = ReturnsSection(ReturnsOfDay(LocalNow()));
}

void TDayClose::SaveReport(const std::function<void(const std::string& path, const Document&)>& save) {
    focus = FocusRequest::ScanField;
    const Document report = DayCloseDocument();
    EnsureTodayFolder();
    const std::string path = DayCloseReportPath();
    save(path, report);
    AppendDayLog("Dagafsluiting opgeslagen: " + path);
    Person().Inform("De dagafsluiting is opgeslagen als " + path);
}

void TDayClose::PrintReport(const std::function<bool(const Document&)>& print) {
    focus = FocusRequest::ScanField;
    if (!print(DayCloseDocument()))
        Person().Inform("Afdrukken is niet gelukt: er is geen printer ingesteld, of de printer neemt niets aan.");
}
