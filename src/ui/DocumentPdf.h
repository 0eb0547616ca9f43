// Draws a Document (base/Document.h) with real, searchable text: on A4 portrait paper as the
// bytes of a PDF file, or as page images for a preview that looks exactly as the paper
// will, or for a roll (ui/RollLayout.h); prints it on the printer of the settings without
// a dialog; saves it with its content beside it, so that it can be printed again later.
// On A4 long tables flow over as many pages as they need, their column titles repeated on
// each page; the footer and "page/pages" stand at the bottom of every page.
#pragma once

#include "base/Document.h"
#include "base/Paper.h"
#include "context/Settings.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>

#include <string>
#include <vector>

class QPagedPaintDevice;

// Draws every page on the device (a QPdfWriter or a QPrinter set to its full page); sets the
// device to A4 portrait without margins of its own. The signature image is scaled into the
// signature's place; a null image shows the document's unsigned text there instead.
// Returns false when the device cannot be painted on (a printer that is not there).
bool DrawDocument(QPagedPaintDevice& device, const Document& document, const QImage& signature = QImage());

// The document as the bytes of a PDF file, laid out for the paper.
QByteArray DocumentPdf(const Document& document, const QImage& signature = QImage(), const Paper& paper = Paper::A4());

// The pages as white images pageWidth pixels wide, as they will print.
std::vector<QImage> DocumentPages(const Document& document, const QImage& signature, int pageWidth);
// The pages one under the other, on grey, as a person scrolls through them.
QPixmap StackedPages(const std::vector<QImage>& pages);

// Replaces the file at path with the bytes as WriteFileBytes does (base/TextFile.h): path
// holds the old file or the new one whole, never a part, after a power cut too. Throws
// FileError with the system's text; no temporary file stays.
void SaveFileAtomically(const std::string& path, const QByteArray& bytes);

// DocumentPdf, saved at path with SaveFileAtomically.
void SaveDocumentPdf(const std::string& path, const Document& document, const QImage& signature = QImage());

// Saves the document at path as its A4 PDF, with its content beside it (kind and shop as
// the list of saved documents shows them). The old content goes first: a crash in between
// leaves a PDF without content, printed again as it is, never content that differs from it.
void SaveDocument(const std::string& path, const Document& document, const QImage& signature, const std::string& kind,
                  const std::string& shop = "");

// Prints on the printer of the settings, laid out for its paper, without a dialog. Empty
// when the printer took the job; otherwise why not, in one line.
std::string PrintDocument(const Document& document, const QImage& signature, const std::string& jobName);

// A saved document printed again on the printer of the settings: drawn anew from its
// content for the paper, "Kopie" at its top; one saved without content as its PDF is.
// Empty when printed; otherwise why not.
std::string PrintAgain(const std::string& pdfPath);

// The pages of a saved document as they will print, pageWidth pixels wide; none for one
// saved without content.
std::vector<QImage> SavedDocumentPages(const std::string& pdfPath, int pageWidth);

// The test page of the settings screen on that printer (the system's default when empty)
// and paper: the company, the date, the printer and a ruler. Empty when printed.
std::string PrintTestPage(const std::string& printerName, PaperChoice paper);

// Whether the PDF file at path, as DocumentPdf made it, carries a signature: the signature
// is the only picture a document has. False when there is no file at path.
bool PdfHoldsSignature(const std::string& path);
