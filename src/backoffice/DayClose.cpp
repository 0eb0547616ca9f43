/*
 * Keeps the day-close count screen in step with the stored van count. Each scan or correction
 * writes the store first, then moves only the touched line within the sorted touch list, then
 * refreshes the count text and, when its tab is shown, the differences, returns or route section.
 * Codes that are unreadable, ambiguous or unknown are refused with a not-counted signal and a
 * message. Saving asks first while route shops are still open, and both the start of a count and a
 * save are written to the day log.
 */
#include "backoffice/DayClose.h"

#include "base/PersonPort.h"
#include "context/DayLog.h"
#include "visit/ScannedCode.h"

#include <algorithm>

namespace {
std::string ArticleText(const CountedLine& line) {
    // Shows the APN, followed by the description when there is one: "APN 1234 Melk" or just "APN
    // 1234".
    return "APN " + std::to_string(line.apn) + (line.description.empty() ? "" : " " + line.description);
}

std::string ApnList(const std::vector<int>& apns) {
    std::string text;
    // Comma-separated: {12, 34} gives "12, 34".
    for (int apn : apns) text += (text.empty() ? "" : ", ") + std::to_string(apn);
    return text;
}
}  // namespace

TDayClose::TDayClose()
    : differences(DifferencesSection({})), returns(ReturnsSection({})), route(NotVisitedSection({})) {
    // Only the column titles until the tabs are shown and their figures worked out.
    differences.totals.clear();
    returns.totals.clear();
    route.totals.clear();
}

void TDayClose::FormShow() {
    title = "ZIVOSales // Dagafsluiting - " + FormatDmy(LocalNow());
    tab = DayCloseTab::Counted;
    counted = ReadVanCount();
    currentLine = -1;
    CountChanged();
    lastScan.clear();
    scanText.clear();
    quantity = 1;
    focus = FocusRequest::ScanField;
}

std::optional<CountedLine> TDayClose::ScannedArticle() {
    // Passed to both readers, so every refusal inside them is signalled as not counted.
    const auto refused = [this] { Tell(false); };
    if (!AcceptScannedCode(scanText, refused)) return std::nullopt;
    const std::optional<ScannedCode> code = ReadScannedCode(scanText, refused);
    if (!code) return std::nullopt;
    std::vector<int> apns = {static_cast<int>(code->number)};
    // A short code is taken as the APN itself; an EAN is looked up and can map to no APN, one APN
    // or several.
    if (code->kind == ScannedCode::Kind::Ean) apns = ApnsOfEan(code->number);
    // Several APNs make the scan ambiguous: nothing is counted and the person is asked to scan the
    // article number instead.
    if (apns.size() > 1) {
        TellRefused("De gescande code '" + scanText + "' hoort bij meerdere artikelen (APN " + ApnList(apns) +
                    "); er is niets geteld. Scan het artikelnummer.");
        return std::nullopt;
    }
    std::optional<CountedLine> article;
    // An empty APN list and an APN that CountableArticle does not accept end in the same refusal.
    if (!apns.empty()) article = CountableArticle(apns.front());
    if (!article) TellRefused("De gescande code '" + scanText + "' hoort bij geen artikel; er is niets geteld.");
    return article;
}

void TDayClose::Scan() {
    focus = FocusRequest::ScanField;
    if (quantity < 1) {
        TellRefused("Het aantal moet minimaal 1 zijn.");
        return;
    }
    const std::optional<CountedLine> article = ScannedArticle();
    if (!article) return;
    // Checked before adding, so the day log records the start of a count only on its first line.
    const bool starts = counted.empty();
    // The store is updated first; the line it returns, with the new total, is what the list shows.
    const CountedLine now = AddToVanCount(*article, quantity);
    Tell(true);
    if (starts) AppendDayLog("Telling dagafsluiting begonnen");
    ShowLine(now, "Geteld");
    scanText.clear();
    // The quantity falls back to 1 after each counted scan, so a larger quantity serves one scan
    // only.
    quantity = 1;
}

void TDayClose::TellRefused(const std::string& message) const {
    Tell(false);
    Person().Inform(message);
}

void TDayClose::SelectCountedLine(int index) {
    // Any index outside the list, -1 included, clears the selection.
    currentLine = index >= 0 && index < static_cast<int>(counted.size()) ? index : -1;
}

void TDayClose::CorrectCountedLine() {
    focus = FocusRequest::ScanField;
    if (currentLine < 0) return;
    if (quantity < 0) {
        Person().Inform("Een aantal kleiner dan 0 kan niet");
        focus = FocusRequest::QuantityField;
        return;
    }
    // A copy, because ShowLine erases the original from the list before putting the new line in.
    CountedLine line = counted[currentLine];
    // The quantity replaces the count instead of adding to it; 0 makes ShowLine drop the line.
    SetVanCount(line.apn, quantity);
    line.counted = quantity;
    ShowLine(line, "Gewijzigd");
    quantity = 1;
}

// The article's line as it is now, in its place in the touch list and touched; a count
// of 0 takes it out of the list.
void TDayClose::ShowLine(const CountedLine& line, const std::string& what) {
    const auto same =
        std::find_if(counted.begin(), counted.end(), [&](const CountedLine& l) { return l.apn == line.apn; });
    // The article's old line is removed first, so each APN appears in the list at most once.
    if (same != counted.end()) counted.erase(same);
    currentLine = -1;
    if (line.counted == 0) {
        lastScan = "Uit de telling: " + ArticleText(line);
    } else {
        // lower_bound keeps the list ordered by ListedBefore, which holds only while it was
        // already sorted; the new line becomes the touched one at its insertion point.
        const auto place = std::lower_bound(counted.begin(), counted.end(), line, ListedBefore);
        currentLine = static_cast<int>(place - counted.begin());
        counted.insert(place, line);
        lastScan = what + ": " + ArticleText(line) + ", nu " + PiecesText(line.counted);
    }
    CountChanged();
}

void TDayClose::NewCount() {
    focus = FocusRequest::ScanField;
    if (counted.empty()) return;
    if (Person().Ask("De telling wissen en opnieuw beginnen?", false) != Answer::Yes) return;
    // The size is taken before clearing, so the day log can say how much was wiped.
    const std::string wiped = CountSize(Summarise(counted));
    ClearVanCount();
    AppendDayLog("Telling dagafsluiting gewist (" + wiped + ")");
    counted.clear();
    currentLine = -1;
    lastScan.clear();
    CountChanged();
}

void TDayClose::CountChanged() {
    countText = VanCountText(Summarise(counted));
    // Re-running the tab change on the current tab recomputes that tab's section after each change
    // of the count.
    PageControlChange(tab);
}

// The differences and returns are worked out when their tab is shown, and again after
// every change of the count while it is.
void TDayClose::PageControlChange(DayCloseTab shown) {
    tab = shown;
    // Only the shown tab's section is recalculated; the others keep their last figures until they
    // are shown again.
    if (tab == DayCloseTab::Differences) differences = DifferencesSection(VanDifferences());
    if (tab == DayCloseTab::Returns) returns = ReturnsSection(ReturnsOfDay(LocalNow()));
    if (tab == DayCloseTab::Route) route = NotVisitedSection(RouteOfDay(LocalNow()));
}

void TDayClose::SaveReport(const std::function<void(const std::string& path, const Document&)>& save) {
    focus = FocusRequest::ScanField;
    if (!OpenShopsAgreed()) return;
    const Document report = DayCloseDocument();
    // The day folder must exist before the report is written into it.
    EnsureTodayFolder();
    const std::string path = DayCloseReportPath();
    save(path, report);
    AppendDayLog("Dagafsluiting opgeslagen: " + path);
    Person().Inform("De dagafsluiting is opgeslagen als " + path);
}

bool TDayClose::OpenShopsAgreed() const {
    const std::vector<RouteStop> stops = RouteOfDay(LocalNow());
    // Counts the stops still open: one gives "Nog 1 winkel ...", three give "Nog 3 winkels ...".
    // No open stop saves without asking, and the default answer is No.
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
