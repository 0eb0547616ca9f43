/*
 * Carries out a van count behind a counting screen. OpenCount loads the stored count into the
 * touch list `counted`. Scan turns the scan field into one article and adds the quantity in the
 * table at once. CorrectCountedLine sets the touched line's count. Both paths end in ShowLine,
 * which moves the article's line to its sorted place and hands it to Recounted. While the
 * differences are shown, Recounted changes them by one row; they are worked out whole only through
 * CountChanged. ClearCount empties the table and the list and writes a day-log line, and NewCount
 * and OpenCount reach it only after a Yes.
 */
#include "counting/VanCounting.h"

#include "base/PersonPort.h"
#include "context/DayLog.h"
#include "visit/ScannedCode.h"

#include <algorithm>

namespace {
// Gives "APN 123" alone when the description is empty, as for an article the assortment does not
// know, and "APN 123 " followed by the description otherwise.
std::string ArticleText(const CountedLine& line) {
    return "APN " + std::to_string(line.apn) + (line.description.empty() ? "" : " " + line.description);
}

// Puts ", " only between numbers: {12, 34} gives "12, 34", and an empty list gives an empty text.
std::string ApnList(const std::vector<int>& apns) {
    std::string text;
    for (int apn : apns) text += (text.empty() ? "" : ", ") + std::to_string(apn);
    return text;
}
}  // namespace

// kind_ keeps a reference, so the kind passed in must outlive this object, as the global
// kDayCloseCount and kLoadCheckCount do.
TVanCounting::TVanCounting(const VanCountKind& kind) : differences(DifferencesSection({})), kind_(kind) {
    // Only the column titles until the differences are shown and worked out.
    differences.totals.clear();
}

void TVanCounting::OpenCount() {
    // The stored count is read first, so a count left by an earlier run goes on; the selection,
    // last scan and scan field start empty and the quantity at 1.
    counted = ReadVanCount(kind_.table);
    currentLine = -1;
    lastScan.clear();
    scanText.clear();
    quantity = 1;
    focus = FocusRequest::ScanField;
    // A missing table is only told here; the screen still opens with an empty count, and Scan
    // refuses each scan later.
    if (!VanCountKept(kind_.table)) Person().Inform(VanCountMissingText(kind_.table));
    // A count of an earlier working day is yesterday's van; one begun before midnight is still today's.
    const std::optional<LocalTime> begun = Begun();
    // With the default Begun, an empty count has no start and so no day, and is never asked about.
    const std::optional<LocalTime> day = begun ? std::optional(WorkingDayOf(*begun)) : std::nullopt;
    // Only a day strictly earlier than the current working day asks; any answer but Yes leaves the
    // old count standing.
    if (day && EarlierThan(*day, CurrentWorkingDay()) &&
        Person().Ask("De telling van " + FormatDmy(*day) + " wissen en opnieuw beginnen?", false) == Answer::Yes) {
        ClearCount();
    }
    // Comes after a possible clear, so the count text and any shown differences follow the count
    // as it now stands.
    CountChanged();
}

// Both readers report a refusal through Tell(false) themselves and return nothing. An EAN is
// looked up to its APNs; any other kind of code is taken as the APN itself.
std::optional<CountedLine> TVanCounting::ScannedArticle() {
    const auto refused = [this] { Tell(false); };
    if (!AcceptScannedCode(scanText, refused)) return std::nullopt;
    const std::optional<ScannedCode> code = ReadScannedCode(scanText, refused);
    if (!code) return std::nullopt;
    std::vector<int> apns = {static_cast<int>(code->number)};
    if (code->kind == ScannedCode::Kind::Ean) apns = ApnsOfEan(code->number);
    if (apns.size() > 1) {
        CodeRefused(scanText, "meerdere artikelen (APN " + ApnList(apns) + ")");
        TellRefused("De gescande code '" + scanText + "' hoort bij meerdere artikelen (APN " + ApnList(apns) +
                    "); er is niets geteld. Scan het artikelnummer.");
        return std::nullopt;
    }
    std::optional<CountedLine> article;
    // An EAN of no article leaves apns empty, which falls through to the same "geen artikel"
    // refusal as an APN that CountableArticle does not know.
    if (!apns.empty()) article = CountableArticle(apns.front());
    if (!article) {
        CodeRefused(scanText, "geen artikel");
        TellRefused("De gescande code '" + scanText + "' hoort bij geen artikel; er is niets geteld.");
    }
    return article;
}

void TVanCounting::Scan() {
    // The focus goes back to the scan field first, so every return, refused or not, leaves the
    // person ready for the next scan.
    focus = FocusRequest::ScanField;
    if (!VanCountKept(kind_.table)) {
        TellRefused(VanCountMissingText(kind_.table));
        return;
    }
    if (quantity < 1) {
        TellRefused("Het aantal moet minimaal 1 zijn.");
        return;
    }
    const std::optional<CountedLine> article = ScannedArticle();
    if (!article) return;
    // Taken before the add: the day log gets its "begonnen" line only for the scan that opens an
    // empty count.
    const bool starts = counted.empty();
    const CountedLine now = AddToVanCount(kind_.table, *article, quantity);
    Tell(true);
    if (starts) AppendDayLog(std::string(kind_.logName) + " begonnen");
    ShowLine(now, "Geteld");
    // Only a counted scan empties the field and resets the quantity; a refused one keeps both for
    // the person to correct.
    scanText.clear();
    quantity = 1;
}

void TVanCounting::TellRefused(const std::string& message) const {
    Tell(false);
    Person().Inform(message);
}

void TVanCounting::SelectCountedLine(int index) {
    // Any index outside the list, such as -1 for a cleared selection, means no line is touched.
    currentLine = index >= 0 && index < static_cast<int>(counted.size()) ? index : -1;
}

void TVanCounting::CorrectCountedLine() {
    focus = FocusRequest::ScanField;
    if (currentLine < 0) return;
    // Here 0 is allowed, unlike in Scan, because it takes the article out; a negative quantity
    // sends the focus to the quantity field instead.
    if (quantity < 0) {
        Person().Inform("Een aantal kleiner dan 0 kan niet");
        focus = FocusRequest::QuantityField;
        return;
    }
    // A copy, not a reference: ShowLine erases the original from counted before it uses the line.
    CountedLine line = counted[currentLine];
    SetVanCount(kind_.table, line.apn, quantity);
    line.counted = quantity;
    ShowLine(line, "Gewijzigd");
    quantity = 1;
}

// The article's line as it is now, in its place in the touch list and touched; a count
// of 0 takes it out of the list.
void TVanCounting::ShowLine(const CountedLine& line, const std::string& what) {
    // The old line goes first, so lower_bound searches a list still sorted by ListedBefore; for
    // listed lines A and C, a recounted B lands at index 1 and becomes the touched line.
    const auto same =
        std::find_if(counted.begin(), counted.end(), [&](const CountedLine& l) { return l.apn == line.apn; });
    if (same != counted.end()) counted.erase(same);
    currentLine = -1;
    // With a count of 0 the line stays out of the list and no line is touched.
    if (line.counted == 0) {
        lastScan = "Uit de telling: " + ArticleText(line);
    } else {
        const auto place = std::lower_bound(counted.begin(), counted.end(), line, ListedBefore);
        currentLine = static_cast<int>(place - counted.begin());
        counted.insert(place, line);
        lastScan = what + ": " + ArticleText(line) + ", nu " + PiecesText(line.counted);
    }
    Recounted(line);
}

void TVanCounting::NewCount() {
    focus = FocusRequest::ScanField;
    if (!Begun()) return;
    if (Person().Ask("De telling wissen en opnieuw beginnen?", false) != Answer::Yes) return;
    ClearCount();
    CountChanged();
}

void TVanCounting::ClearCount() {
    // The size is taken from the list before it is emptied, so the day-log line names what was
    // wiped.
    const std::string wiped = CountSize(Summarise(counted));
    ClearVanCount(kind_.table);
    AppendDayLog(std::string(kind_.logName) + " gewist (" + wiped + ")");
    counted.clear();
    currentLine = -1;
    lastScan.clear();
    CountCleared();
}

std::string TVanCounting::CountText() const { return VanCountText(Summarise(counted)); }

void TVanCounting::CountChanged() {
    countText = CountText();
    ShowDifferences(differencesShown_);
}

// After one article's count changed, only that article's line of the differences moves.
void TVanCounting::Recounted(const CountedLine& line) {
    // While the differences are hidden, nothing is kept line by line; CountChanged only refreshes
    // the count text.
    if (!differencesShown_) return CountChanged();
    countText = CountText();
    // Recount gives the row's old and new index, -1 for none. The removal comes first because the
    // insert index, like the lines it reads, counts positions in the list as it stands after the
    // move.
    const VanDifferenceTable::LineMove move = differenceTable_.Recount(line.apn, line.description, line.counted);
    std::vector<std::vector<std::string>>& rows = differences.rows;
    if (move.removed >= 0) rows.erase(rows.begin() + move.removed);
    if (move.inserted >= 0)
        rows.insert(rows.begin() + move.inserted, DifferenceRow(differenceTable_.List().lines[move.inserted]));
    differences.totals = {DifferencesTotal(differenceTable_.List())};
}

// The differences are worked out when they are shown, and again after every new count.
void TVanCounting::ShowDifferences(bool shown) {
    differencesShown_ = shown;
    if (!shown) return;
    // Recompute reads the count's table again, so showing the differences costs a full pass; from
    // then on Recounted keeps them up to date by single rows.
    differenceTable_.Recompute(kind_.table);
    differences = DifferencesSection(differenceTable_.List());
}
