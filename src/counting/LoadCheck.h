// The load check's logic: at the start of the day the goods loaded into the van are counted
// by scanning (the counting shared with the day close) against what the van should hold
// after the last stock download, less what was picked and plus what was taken back since.
// A running line tells how far the count is; "Blind tellen" keeps what is expected out of
// sight until "Klaar met tellen"; codes that count nothing are listed. The signed check
// goes to the day folder and the printer.
#pragma once

#include "counting/LoadCheckReport.h"
#include "counting/VanCounting.h"

#include <functional>
#include <optional>
#include <string>

enum class LoadCheckTab { Counted, Differences, Unknown, Sign };

class TLoadCheck : public TVanCounting {
public:
    TLoadCheck();

    // Shows today's count as it stands on the counted tab, with what the van should hold
    // read anew. A count begun on an earlier day is emptied after a Yes.
    void FormShow();
    // The differences cannot be shown while counting blind: the counted tab stays.
    void PageControlChange(LoadCheckTab shown);
    // "Blind tellen" switched on or off.
    void SetBlind(bool on);
    // "Klaar met tellen": blind counting ends and the differences are shown.
    void FinishCounting();
    // "Opslaan": save writes the check as PDF at the path it is given, replacing an earlier
    // check of the day; the figures are kept for the day close. Refused while counting blind.
    void SaveCheck(const std::function<void(const std::string& path, const Document&)>& save);
    // "Afdrukken": saves the check as "Opslaan" does, then prints it; print returns why the
    // printer did not take it, empty when it did. Refused while counting blind.
    void PrintCheck(const std::function<void(const std::string& path, const Document&)>& save,
                    const std::function<std::string(const Document&)>& print);
    // The check as it prints, with the loader's name under the signature.
    Document CheckDocument() const;

    std::string title = "ZIVO // Laadcontrole";
    LoadCheckTab tab = LoadCheckTab::Counted;
    bool blind = false;
    std::string signerName;
    DocumentSection unknown;  // the codes of this count that counted nothing, each once

protected:
    std::string CountText() const override;
    void CodeRefused(const std::string& code, const std::string& why) override;
    std::optional<LocalTime> Begun() const override;
    void CountCleared() override;

private:
    LoadCheckFigures Figures() const;
    // The unknown codes of the count as the store keeps them.
    void ShowUnknownCodes();
    // Tells the person to finish counting first while counting blind.
    bool RefusedWhileBlind() const;
    // Saves the check of this moment, keeps its figures for the day close and logs it;
    // returns where it was saved.
    std::string SaveNow(const std::function<void(const std::string& path, const Document&)>& save,
                        const Document& check, const DifferenceList& found);

    ExpectedLoad expected_;
    std::optional<LocalTime> firstUnknown_;  // the first scan of an unknown code of this count
};
