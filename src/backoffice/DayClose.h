// The counting screen's logic at the day close: scanning the van's articles into the
// count, correcting a counted line, starting a new count, the differences with what the
// van should hold, the returns to hand in, and the report in the day folder.
//
// Codes are read as picking reads them: an article number in a short code, an EAN in a
// GS1-128 code. Each scan adds the quantity (normally 1) to the article's count at once.
// The touch list is kept here and changed line by line, so a scan costs the same however
// much has been counted.
#pragma once

#include "backoffice/DayCloseReport.h"
#include "visit/FocusRequest.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class DayCloseTab { Counted, Differences, Returns, Route };

class TDayClose {
public:
    TDayClose();

    // Shows the count as it stands (a count left by an earlier opening or run goes on), on
    // the counted tab, with an empty scan field.
    void FormShow();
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
    void PageControlChange(DayCloseTab shown);
    // "Opslaan": while a shop of today's route is still open, only after a Yes; save writes the report as PDF at the
    // path it is given, replacing an earlier report of the day.
    void SaveReport(const std::function<void(const std::string& path, const Document&)>& save);
    // "Afdrukken": print returns false when the report could not be printed.
    void PrintReport(const std::function<bool(const Document&)>& print);

    std::string title = "ZIVO // Dagafsluiting";
    std::string scanText;
    int quantity = 1;
    DayCloseTab tab = DayCloseTab::Counted;
    FocusRequest focus = FocusRequest::None;
    std::vector<CountedLine> counted;  // the touch list
    int currentLine = -1;              // the touched line of it
    std::string countText;             // the count's size and start
    std::string lastScan;              // what the last scan or correction did
    DocumentSection differences;
    DocumentSection returns;
    DocumentSection route;

    // Told whether each scan was counted, before any box about it.
    std::function<void(bool counted)> scanCounted;

private:
    std::optional<CountedLine> ScannedArticle();
    // Tells that the scan counted nothing, then shows the person why.
    void TellRefused(const std::string& message) const;
    void Tell(bool wasCounted) const {
        if (scanCounted) scanCounted(wasCounted);
    }
    void ShowLine(const CountedLine& line, const std::string& what);
    void CountChanged();
    // True when no shop of today's route is open, or the person saves all the same.
    bool OpenShopsAgreed() const;
};
