/*
 * Turns the printer and paper chosen in the settings into a PrintTarget by asking the print
 * service about its printers, and turns each refusal into one line for the person. ChoosePrinter
 * picks the target, SendToPrinter submits a PDF to it, and PrintPdfAsItIs chains both for a saved
 * file. Throughout, an empty string means success.
 */
#include "context/Printing.h"

#include "base/Clock.h"
#include "base/TextFile.h"
#include "net/PrintService.h"

#include <cstdio>

namespace {
constexpr const char* kNoService = "De printservice (CUPS) is niet bereikbaar.";
constexpr const char* kNoPrinter = "Er is geen printer om op af te drukken.";

// The service's words without their closing full stop, to go inside a sentence of ours.
std::string Quoted(std::string words) {
    while (!words.empty() && (words.back() == '.' || words.back() == ' ')) words.pop_back();
    return words;
}

std::string StoppedText(const PrinterStatus& printer) {
    std::string text = "Printer " + printer.name + " staat stil";
    if (!printer.message.empty()) text += " (" + Quoted(printer.message) + ")";
    return text + ".";
}

// When the path has no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is
// returned: "bon.pdf" stays "bon.pdf".
std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }
}  // namespace

Paper PaperOf(PaperChoice choice, double printerPaperWidthMm) {
    switch (choice) {
        case PaperChoice::A4:
            return Paper::A4();
        case PaperChoice::Roll80:
            return Paper::Roll(80);
        case PaperChoice::Roll58:
            return Paper::Roll(58);
        case PaperChoice::Automatic:
            break;
    }
    // Automatic, and any value the switch does not list, takes the width that the printer itself
    // reports.
    return PaperOfWidth(printerPaperWidthMm);
}

PrinterChoice ChoosePrinter(const std::string& printerName, PaperChoice paper) {
    const PrintersOfService service = AskPrintService();
    if (!service.reachable) return {std::nullopt, kNoService};
    // An empty name falls back to the service's default printer; when that is empty too, there is
    // no printer to use.
    const std::string name = printerName.empty() ? service.defaultName : printerName;
    if (name.empty()) return {std::nullopt, kNoPrinter};
    const PrinterStatus* printer = service.Find(name);
    if (!printer) return {std::nullopt, "Printer " + name + " is niet bekend bij de printservice."};
    // A stopped printer is turned down here, before any job is submitted, so nothing waits in its
    // queue.
    if (printer->stopped) return {std::nullopt, StoppedText(*printer)};
    return {PrintTarget{printer->name, PaperOf(paper, printer->paperWidthMm)}, ""};
}

PrinterChoice ChoosePrinter() { return ChoosePrinter(Settings.printerName, Settings.paper); }

std::string SendToPrinter(const PrintTarget& target, const std::string& jobName, std::string_view pdf) {
    const PrintJobResult result = SubmitPdf(target.printer, jobName, pdf);
    if (result.accepted) return "";
    // When reached is false, the service itself could not be contacted, which differs from a
    // printer that refuses the job.
    if (!result.reached) return kNoService;
    return "Printer " + target.printer + " weigert de opdracht: " + Quoted(result.error) + ".";
}

std::string PrintPdfAsItIs(const std::string& path) {
    const PrinterChoice choice = ChoosePrinter();
    if (!choice.target) return choice.whyNot;
    return SendToPrinter(*choice.target, FileName(path), ReadFileBytes(path));
}

std::string PaperName(const Paper& paper) {
    if (!paper.IsRoll()) return "A4";
    char width[16];
    // %g drops trailing zeros: 80.0 prints as "80" and 57.5 as "57.5".
    std::snprintf(width, sizeof width, "%g", paper.rollWidthMm);
    return "Bon " + std::string(width) + " mm";
}

std::vector<std::string> TestPageLines(const PrintTarget& target) {
    const LocalTime now = LocalNow();
    char time[8];
    // The buffer holds "hh:mm" and its terminator: hour 9, minute 5 gives "09:05".
    std::snprintf(time, sizeof time, "%02d:%02d", now.hour, now.minute);
    return {Settings.companyName.empty() ? "ZIVOSales" : Settings.companyName,
            "Testafdruk " + FormatDmy(now) + " " + time, "Printer " + target.printer + ", " + PaperName(target.paper)};
}

std::vector<std::string> KnownPrinters() { return AskPrintService().names; }
