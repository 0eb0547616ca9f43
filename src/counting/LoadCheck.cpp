#include "counting/LoadCheck.h"

#include "base/PersonPort.h"
#include "context/DayLog.h"
#include "context/Settings.h"

#include <algorithm>

TLoadCheck::TLoadCheck()
    : TVanCounting(kLoadCheckCount),
      unknown{"Onbekende codes", {{"Code", 450}, {"Reden", 350}, {"Keer", 110, true}}, {}, {}} {}

void TLoadCheck::FormShow() {
    title = "ZIVOSales // Laadcontrole - " + FormatDmy(LocalNow());
    tab = LoadCheckTab::Counted;
    ShowDifferences(false);
    expected_ = ExpectedLoadOfVan();
    OpenCount();
}

void TLoadCheck::PageControlChange(LoadCheckTab shown) {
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
    PageControlChange(tab);
    countText = CountText();
}

void TLoadCheck::FinishCounting() {
    blind = false;
    countText = CountText();
    PageControlChange(LoadCheckTab::Differences);
    focus = FocusRequest::ScanField;
}

std::string TLoadCheck::CountText() const { return LoadCheckRunningText(Summarise(counted), expected_, blind); }

void TLoadCheck::CodeRefused(const std::string& code, const std::string& why) {
    std::vector<std::vector<std::string>>& rows = unknown.rows;
    const auto same =
        std::find_if(rows.begin(), rows.end(), [&](const std::vector<std::string>& row) { return row[0] == code; });
    if (same == rows.end())
        rows.push_back({code, why, "1"});
    else
        (*same)[2] = std::to_string(std::stoi((*same)[2]) + 1);
    unknown.totals = {std::to_string(rows.size()) + (rows.size() == 1 ? " code" : " codes") + " niet geteld"};
}

LoadCheckFigures TLoadCheck::Figures() const {
    return {LoadCheckRunningText(Summarise(counted), ExpectedLoadOfVan(), false), VanDifferences(kind_.table), unknown,
            signerName};
}

Document TLoadCheck::CheckDocument() const { return LoadCheckDocument(Figures()); }

void TLoadCheck::SaveCheck(const std::function<void(const std::string& path, const Document&)>& save) {
    focus = FocusRequest::ScanField;
    const LoadCheckFigures figures = Figures();
    const std::string path = SaveNow(save, LoadCheckDocument(figures), figures.differences);
    Person().Inform("De laadcontrole is opgeslagen als " + path);
}

std::string TLoadCheck::SaveNow(const std::function<void(const std::string& path, const Document&)>& save,
                                const Document& check, const DifferenceList& found) {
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
    const LoadCheckFigures figures = Figures();
    const Document check = LoadCheckDocument(figures);
    const std::string path = SaveNow(save, check, figures.differences);
    const std::string whyNot = print(check);
    if (whyNot.empty())
        Person().Inform("De laadcontrole is afgedrukt en opgeslagen als " + path);
    else
        Person().Inform(whyNot + " De laadcontrole is wel opgeslagen als " + path);
}
