// The counting screen's logic at the day close: the count of the van (the counting shared
// with the load check), the differences with what the van should hold, the returns to
// hand in, and the report in the day folder.
#pragma once

#include "counting/DayCloseReport.h"
#include "counting/VanCounting.h"

#include <functional>
#include <optional>
#include <string>

enum class DayCloseTab { Counted, Differences, Returns, Route };

class TDayClose : public TVanCounting {
public:
    TDayClose();

    // Shows the count as it stands (a count left by an earlier opening or run goes on), on
    // the counted tab, with an empty scan field. A count begun on an earlier day is
    // yesterday's van: after a Yes it is emptied.
    void FormShow();
    void PageControlChange(DayCloseTab shown);
    // "Opslaan": while a shop of today's route is still open, only after a Yes; save writes the report as PDF at the
    // path it is given, replacing an earlier report of the day; then a backup is made.
    void SaveReport(const std::function<void(const std::string& path, const Document&)>& save);
    // "Afdrukken": saves the report as "Opslaan" does, then prints it; print returns why
    // the printer did not take it, empty when it did.
    void PrintReport(const std::function<void(const std::string& path, const Document&)>& save,
                     const std::function<std::string(const Document&)>& print);

    std::string title = "ZIVO // Dagafsluiting";
    DayCloseTab tab = DayCloseTab::Counted;
    DocumentSection returns;
    DocumentSection route;

private:
    struct SavedReport {
        std::string path;
        Document report;
    };
    // The report of this moment, saved and logged, when no shop of today's route is open or
    // the person saves all the same.
    std::optional<SavedReport> SaveNow(const std::function<void(const std::string& path, const Document&)>& save);
    bool OpenShopsAgreed() const;
};
