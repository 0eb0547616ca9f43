#include "backoffice/DayClose.h"

#include "base/PersonPort.h"
#include "context/DayLog.h"
#include "store/SalesDM.h"
#include "visit/ScannedCode.h"

namespace {
// The article numbered so, when the assortment or the van stock knows it.
std::vector<int> KnownArticle(long long apn) {
    const std::string number = std::to_string(apn);
    const RowData found = DMsales->DBsales.Query("select APN from assortiment where APN=" + number +
                                                 " union select APN from voorraad where APN=" + number);
    return found.RowCount() == 0 ? std::vector<int>{} : std::vector<int>{static_cast<int>(apn)};
}

std::string ArticleText(int apn, const std::string& description) {
    return "APN " + std::to_string(apn) + (description.empty() ? "" : " " + description);
}

std::string ApnList(const std::vector<int>& apns) {
    std::string text;
    for (int apn : apns) text += (text.empty() ? "" : ", ") + std::to_string(apn);
    return text;
}
}  // namespace

TDayClose::TDayClose()
    : differences(DifferencesSection({})),
      returns(ReturnsSection({})),
      countedQuery_(DMsales->DBsales, "DBsDagtelling", {kVanCountListSql}),
      counted_("cdsDBsDagtelling", countedQuery_) {
    // Only the column titles until the tabs are shown and their figures worked out.
    differences.totals.clear();
    returns.totals.clear();
}

void TDayClose::FormShow() {
    title = "ZIVOSales // Dagafsluiting - " + FormatDmy(LocalNow());
    EnsureVanCountTable();
    tab = DayCloseTab::Counted;
    ShowCount();
    lastScan.clear();
    scanText.clear();
    quantity = 1;
    focus = FocusRequest::ScanField;
}

std::optional<int> TDayClose::ScannedArticle() {
    const std::optional<ScannedCode> code = ReadScannedCode(scanText);
    if (!code) return std::nullopt;
    const std::vector<int> apns =
        code->kind == ScannedCode::Kind::Apn ? KnownArticle(code->number) : ApnsOfEan(code->number);
    if (apns.empty()) {
        Person().Inform("De gescande code '" + scanText + "' hoort bij geen artikel; er is niets geteld.");
        return std::nullopt;
    }
    if (apns.size() > 1) {
        Person().Inform("De gescande code '" + scanText + "' hoort bij meerdere artikelen (APN " + ApnList(apns) +
                        "); er is niets geteld. Scan het artikelnummer.");
        return std::nullopt;
    }
    return apns.front();
}

void TDayClose::Scan() {
    focus = FocusRequest::ScanField;
    if (quantity < 1) {
        Person().Inform("Het aantal moet minimaal 1 zijn.");
        return;
    }
    const std::optional<int> apn = ScannedArticle();
    if (!apn) return;
    const bool starts = count_.articles == 0;
    AddToVanCount(*apn, quantity);
    if (starts) AppendDayLog("Telling dagafsluiting begonnen");
    ShowChangedLine(*apn, "Geteld");
    scanText.clear();
    quantity = 1;
}

void TDayClose::CorrectCountedLine() {
    focus = FocusRequest::ScanField;
    if (counted_.IsEmpty()) return;
    if (quantity < 0) {
        Person().Inform("Een aantal kleiner dan 0 kan niet");
        focus = FocusRequest::QuantityField;
        return;
    }
    const int apn = counted_.AsInteger("apn");
    const std::string article = ArticleText(apn, counted_.AsString("omschr"));
    SetVanCount(apn, quantity);
    ShowChangedLine(apn, "Gewijzigd");
    if (quantity == 0) lastScan = "Uit de telling: " + article;
    quantity = 1;
}

void TDayClose::ShowCount() {
    TDMsales::CloseList(counted_);
    TDMsales::OpenList(counted_);
    count_ = SummariseVanCount();
    countText = VanCountText(count_);
    RefreshShownTab();
}

// After a change of the article's line: the cursor on that line, and what it holds now.
void TDayClose::ShowChangedLine(int apn, const std::string& what) {
    ShowCount();
    if (counted_.Locate("apn", std::to_string(apn)))
        lastScan = what + ": " + ArticleText(apn, counted_.AsString("omschr")) + ", nu " +
                   PiecesText(counted_.AsInteger("aantal"));
}

void TDayClose::NewCount() {
    focus = FocusRequest::ScanField;
    if (count_.articles == 0) return;
    if (Person().Ask("De telling wissen en opnieuw beginnen?", false) != Answer::Yes) return;
    const std::string wiped = CountSize(count_);
    ClearVanCount();
    AppendDayLog("Telling dagafsluiting gewist (" + wiped + ")");
    ShowCount();
    lastScan.clear();
}

void TDayClose::PageControlChange(DayCloseTab shown) {
    tab = shown;
    RefreshShownTab();
}

// The differences and returns are worked out when their tab is shown, and again after
// every change of the count while it is.
void TDayClose::RefreshShownTab() {
    if (tab == DayCloseTab::Differences) differences = DifferencesSection(VanDifferences());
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
