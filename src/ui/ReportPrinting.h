// Draws a core document (ReportDocument) on A4: the title, the opening lines and each
// table with its column titles, rows and totals line, over as many pages as it needs,
// with the column titles repeated on every page. The text stays text (searchable).
#pragma once

#include "base/ReportDocument.h"

#include <string>

// The document as the bytes of a PDF file; throws when it cannot be drawn.
std::string ReportPdfBytes(const ReportDocument& document);

// Prints the document on the system's default printer. Returns an empty text when it
// went to the printer, else what stopped it.
std::string PrintReportOnDefaultPrinter(const ReportDocument& document);
