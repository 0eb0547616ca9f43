// Draws a Document (base/Document.h) on A4 portrait paper with real, searchable text: as
// the bytes of a PDF file, on the system's default printer, or as page images for a
// preview that looks exactly as the paper will. Long tables flow over as many pages as
// they need, their column titles repeated on each page; the footer and "page/pages" stand
// at the bottom of every page.
#pragma once

#include "base/Document.h"

#include <QByteArray>
#include <QImage>

#include <string>
#include <vector>

class QPagedPaintDevice;

// Draws every page on the device (a QPdfWriter or a QPrinter set to its full page); sets the
// device to A4 portrait without margins of its own. The signature image is scaled into the
// signature's place; a null image shows the document's unsigned text there instead.
// Returns false when the device cannot be painted on (a printer that is not there).
bool DrawDocument(QPagedPaintDevice& device, const Document& document, const QImage& signature = QImage());

// The document as the bytes of a PDF file.
QByteArray DocumentPdf(const Document& document, const QImage& signature = QImage());

// The pages as white images pageWidth pixels wide, as they will print.
std::vector<QImage> DocumentPages(const Document& document, const QImage& signature, int pageWidth);

// Replaces the file at path with the bytes as WriteFileBytes does (base/TextFile.h): path
// holds the old file or the new one whole, never a part, after a power cut too. Throws
// FileError with the system's text; no temporary file stays.
void SaveFileAtomically(const std::string& path, const QByteArray& bytes);

// DocumentPdf, saved at path with SaveFileAtomically.
void SaveDocumentPdf(const std::string& path, const Document& document, const QImage& signature = QImage());

// Prints on the system's default printer through its print service. Returns false when
// there is no default printer or it cannot be printed on.
bool PrintDocument(const Document& document, const QImage& signature, const std::string& jobName);

// Whether the PDF file at path, as DocumentPdf made it, carries a signature: the signature
// is the only picture a document has. False when there is no file at path.
bool PdfHoldsSignature(const std::string& path);
