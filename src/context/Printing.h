// Where a document is printed: on the printer chosen in the settings (the system's default
// printer when none is chosen), laid out for the paper chosen there or, by default, for the
// paper the printer reports. Printing never shows a dialog: when a document cannot go to
// the printer, the reason is one line for the person. A printer that is stopped gets no job
// at all, so nothing comes out later by surprise when it is started again.
#pragma once

#include "base/Paper.h"
#include "context/Settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PrintTarget {
    std::string printer;
    Paper paper;
};

// The printer to print on now, or why there is none.
struct PrinterChoice {
    std::optional<PrintTarget> target;
    std::string whyNot;
};

// The printer of that name (the system's default when empty) with the paper of the choice;
// its state is asked of the print service now.
PrinterChoice ChoosePrinter(const std::string& printerName, PaperChoice paper);
// As chosen in the settings.
PrinterChoice ChoosePrinter();

// The paper a choice stands for on a printer whose default paper is that wide (0: unknown).
Paper PaperOf(PaperChoice choice, double printerPaperWidthMm);

// Hands the PDF, drawn for the target's paper, to its printer. Empty when the printer took
// it; otherwise why not, in one line.
std::string SendToPrinter(const PrintTarget& target, const std::string& jobName, std::string_view pdf);

// A saved PDF, printed as it is on the printer chosen in the settings. Empty when printed.
std::string PrintPdfAsItIs(const std::string& path);

// "A4", or "Bon 80 mm" for a roll of 80 mm.
std::string PaperName(const Paper& paper);

// What the test page says above its ruler: the company, "Testafdruk" with the date and
// time, the printer and its paper.
std::vector<std::string> TestPageLines(const PrintTarget& target);

// The printers the print service knows, for the settings screen's list; none when it
// cannot be reached.
std::vector<std::string> KnownPrinters();
