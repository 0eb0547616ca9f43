// A document (base/Document.h) laid out for a roll of thermal paper: one column as wide as
// the print head reaches, each table line as its description on a line of its own with the
// other columns ("Aantal 3  Artikel 4711  Batchcode L12") under it, the totals, the
// signature as wide as the column with the signer's name, and the footer at the end. The
// page is exactly as long as the content; only a document longer than a PDF page may be
// (over 5 m) is cut into more pages, and then between lines, never through one.
#pragma once

#include "base/Document.h"
#include "base/Paper.h"

#include <QByteArray>
#include <QImage>

// The document for the roll as the bytes of a PDF file, each page as wide as the paper.
QByteArray RollPdf(const Document& document, const QImage& signature, const Paper& paper);
