/*
 * Runs the load check on top of the shared van counting. The screen calls FormShow first; the
 * other handlers then change the tab, blind mode, unknown codes and the stored check, and the
 * screen redraws from the public fields. Unknown codes live in their own table and are read back
 * into the unknown section after each change. Saving and printing take their file and printer work
 * as functions, build the document from one set of figures and refuse while counting blind.
 */
#include "counting/LoadCheck.h"

#include "base/PersonPort.h"
#include "context/DayLog.h"
#include "context/Settings.h"
#include "counting/UnknownCodes.h"

#include <algorithm>

TLoadCheck::TLoadCheck()
    : TVanCounting(kLoadCheckCount),
      unknown{"Onbekende codes", {{"Code", 450}, {"Reden", 350}, {"Keer", 110, true}}, {}, {}} {}

void TLoadCheck::FormShow() {
    title = "ZIVOSales // Laadcontrole - " + FormatDmy(CurrentWorkingDay());
    tab = LoadCheckTab::Counted;
    ShowDifferences(false);
    // expected_ is read once per show and used by CountText, while Figures reads the expected load
    // anew.
    expected_ = ExpectedLoadOfVan();
    ShowUnknownCodes();
    OpenCount();
}

void TLoadCheck::PageControlChange(LoadCheckTab shown) {
    // For example, asking for Differences while blind gives Counted; any other tab is taken as
    // asked.
    tab = blind && shown == LoadCheckTab::Differences ? LoadCheckTab::Counted : shown;
    ShowDifferences(tab == LoadCheckTab::Differences);
}

void TLoadCheck::SetBlind(bool on) {
    focus = FocusRequest::ScanField;
    blind = on;
    if (blind) {
        // Nothing of what is expected stays in sight.
        differences.rows.clear();
        differences.totals.clear();
    }
    // Re-applying the current tab moves off the differences tab when blind is switched on there.
    PageControlChange(tab);
    countText = CountText();
}

void TLoadCheck::FinishCounting() {
    // blind is cleared before PageControlChange, which would otherwise turn Differences back into
    // Counted.
    blind = false;
    countText = CountText();
    PageControlChange(LoadCheckTab::Differences);
    focus = FocusRequest::ScanField;
}

std::string TLoadCheck::CountText() const { return LoadCheckRunningText(Summarise(counted), expected_, blind); }

void TLoadCheck::CodeRefused(const std::string& code, const std::string& why) {
    // The code is stored, then the section is rebuilt from the table, so its count and order come
    // from what is stored.
    AddUnknownCode(code, why);
    ShowUnknownCodes();
}

void TLoadCheck::ShowUnknownCodes() {
    std::vector<std::vector<std::string>>& rows = unknown.rows;
    rows.clear();
    // The earliest unknown scan is found again from the rows read below.
    firstUnknown_.reset();
    for (const UnknownCode& code : ReadUnknownCodes()) {
        rows.push_back({code.code, code.why, std::to_string(code.times)});
        if (!firstUnknown_ || EarlierThan(code.first, *firstUnknown_)) firstUnknown_ = code.first;
    }
    unknown.totals.clear();
    if (!rows.empty())
        unknown.totals = {std::to_string(rows.size()) + (rows.size() == 1 ? " code" : " codes") + " niet geteld"};
}

std::optional<LocalTime> TLoadCheck::Begun() const {
    const std::optional<LocalTime> counting = TVanCounting::Begun();
    // If either time is missing, the other one is returned; if both exist, the earlier one is.
    if (!counting) return firstUnknown_;
    if (!firstUnknown_) return counting;
    return EarlierThan(*firstUnknown_, *counting) ? firstUnknown_ : counting;
}

void TLoadCheck::CountCleared() {
    // Emptying the count also empties its unknown codes.
    ClearUnknownCodes();
    ShowUnknownCodes();
}

LoadCheckFigures TLoadCheck::Figures() const {
    // The paper always shows the count against the freshly read expected load, never the blind
    // text.
    return {LoadCheckRunningText(Summarise(counted), ExpectedLoadOfVan(), false), VanDifferences(kind_.table), unknown,
            signerName};
}

Document TLoadCheck::CheckDocument() const { return LoadCheckDocument(Figures()); }

// The check on paper shows what is expected: while counting blind it stays unwritten.
bool TLoadCheck::RefusedWhileBlind() const {
    if (!blind) return false;
    Person().Inform(
        "Druk eerst op Klaar met tellen: zolang blind geteld wordt, kan de laadcontrole niet worden opgeslagen of "
        "afgedrukt.");
    return true;
}

void TLoadCheck::SaveCheck(const std::function<void(const std::string& path, const Document&)>& save) {
    // Focus is asked for before the blind check, so the scan field gets focus even when the save
    // is refused.
    focus = FocusRequest::ScanField;
    if (RefusedWhileBlind()) return;
    const LoadCheckFigures figures = Figures();
    const std::string path = SaveNow(save, LoadCheckDocument(figures), figures.differences);
    Person().Inform("De laadcontrole is opgeslagen als " + path);
}

std::string TLoadCheck::SaveNow(const std::function<void(const std::string& path, const Document&)>& save,
                                const Document& check, const DifferenceList& found) {
    // The order matters: the folder must exist before save writes into it, and the figures are
    // recorded only after save returns.
    EnsureTodayFolder();
    const std::string path = LoadCheckReportPath();
    save(path, check);
    RecordSavedLoadCheck(Summarise(counted), found);
    AppendDayLog("Laadcontrole opgeslagen: " + path);
    return path;
}

void TLoadCheck::PrintCheck(const std::function<void(const std::string& path, const Document&)>& save,
                            const std::function<std::string(const Document&)>& print) {
    focus = FocusRequest::ScanField;
    if (RefusedWhileBlind()) return;
    const LoadCheckFigures figures = Figures();
    const Document check = LoadCheckDocument(figures);
    const std::string path = SaveNow(save, check, figures.differences);
    // Printing comes after saving, so a printer failure still leaves the check saved, and the
    // message says so.
    const std::string whyNot = print(check);
    if (whyNot.empty())
        Person().Inform("De laadcontrole is afgedrukt en opgeslagen als " + path);
    else
        Person().Inform(whyNot + " De laadcontrole is wel opgeslagen als " + path);
}
