// The print service (CUPS) as the program uses it: the printers it knows and which is the
// system's default, a printer's default paper and whether it takes work now, and handing a
// printer a PDF. Each call asks the service anew over a connection of its own (the server
// from CUPS_SERVER or the client configuration, as every CUPS program finds it), so a
// printer that was stopped or came back is seen as it is; nothing is kept or sent later.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PrinterStatus {
    std::string name;
    bool stopped = false;     // paused by a person, or stopped by the service after a fault
    bool accepting = true;    // takes new jobs into its queue
    std::string message;      // the service's own words on the state, such as "Paused"
    double paperWidthMm = 0;  // width of its default paper; 0 when it does not say
};

struct PrintersOfService {
    bool reachable = false;          // false: no print service answered
    std::vector<std::string> names;  // in the service's order
    std::string defaultName;         // the system's default printer; empty when none is set
    std::vector<PrinterStatus> printers;

    // The printer of that exact name; none when the service does not know it.
    const PrinterStatus* Find(const std::string& name) const;
};

// What the print service has now. Never throws: a service that cannot be reached gives
// reachable false.
PrintersOfService AskPrintService();

// What became of a job handed to a printer.
struct PrintJobResult {
    bool accepted = false;
    bool reached = false;  // false: no print service answered
    std::string error;     // the service's own words when it did not take the job
};

// Hands the PDF to the printer as one job under the given name. The printer must be one the
// service listed: its name becomes part of the printer's address.
PrintJobResult SubmitPdf(const std::string& printer, const std::string& jobName, std::string_view pdf);
