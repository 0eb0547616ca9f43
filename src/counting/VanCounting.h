// Counting the van by scanning, as the day close and the load check both do: scanning the
// articles into a count kept in the store, correcting a counted line, starting a new
// count, and the differences with what the van should hold.
//
// Codes are read as picking reads them: an article number in a short code, an EAN in a
// GS1-128 code. Each scan adds the quantity (normally 1) to the article's count at once.
// The touch list, and the differences while they are shown, are kept here and changed
// line by line, so a scan costs the same however much has been counted or differs.
#pragma once

#include "counting/CountReport.h"
#include "counting/VanCount.h"
#include "visit/FocusRequest.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TVanCounting {
public:
    explicit TVanCounting(const VanCountKind& kind);
    virtual ~TVanCounting() = default;
    TVanCounting(const TVanCounting&) = delete;
    TVanCounting& operator=(const TVanCounting&) = delete;

    // Enter in the scan field: the scanned article's count goes up by the quantity. An
    // unreadable or unknown code, a code of several articles or a quantity below 1 is
    // told to the person and counts nothing.
    void Scan();
    // A touch on a line of the counted list (-1: none).
    void SelectCountedLine(int index);
    // "Wijzig": the touched line gets the quantity as its count; 0 takes it out.
    void CorrectCountedLine();
    // "Nieuwe telling": after a Yes the count is emptied.
    void NewCount();

    std::string scanText;
    int quantity = 1;
    FocusRequest focus = FocusRequest::None;
    std::vector<CountedLine> counted;  // the touch list
    int currentLine = -1;              // the touched line of it
    std::string countText;             // the count's size and start
    std::string lastScan;              // what the last scan or correction did
    DocumentSection differences;

    // Told whether each scan was counted, before any box about it.
    std::function<void(bool counted)> scanCounted;

protected:
    // Shows the count as it stands (a count left by an earlier opening or run goes on),
    // with an empty scan field. A count begun on an earlier day is yesterday's van: after
    // a Yes it is emptied.
    void OpenCount();
    // Whether the differences are shown: while they are, they follow every change of the count.
    void ShowDifferences(bool shown);
    // The count's size as the screen shows it.
    virtual std::string CountText() const;
    // A scanned code that counts no article, with why.
    virtual void CodeRefused(const std::string& /*code*/, const std::string& /*why*/) {}
    // The first scan of the count; none while nothing was scanned.
    virtual std::optional<LocalTime> Begun() const { return Summarise(counted).since; }
    // The count was emptied.
    virtual void CountCleared() {}

    const VanCountKind& kind_;

private:
    std::optional<CountedLine> ScannedArticle();
    // Tells that the scan counted nothing, then shows the person why.
    void TellRefused(const std::string& message) const;
    void Tell(bool wasCounted) const {
        if (scanCounted) scanCounted(wasCounted);
    }
    void ShowLine(const CountedLine& line, const std::string& what);
    // Empties the count, with its day-log line.
    void ClearCount();
    void CountChanged();
    void Recounted(const CountedLine& line);

    bool differencesShown_ = false;
    VanDifferenceTable differenceTable_;  // behind `differences` while they are shown
};
