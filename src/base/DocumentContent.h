// A saved document's content beside its PDF ("Pakbon12-345.pdf" and "Pakbon12-345.inhoud"
// in the same day folder): the document as it was drawn, the signature as a PNG picture,
// and what the list of saved documents shows of it. With it a document can be drawn again,
// for any paper. The file names no path: where it lies says which PDF it belongs to.
// Latin-1, CR LF; one line per piece, its fields separated by tabs.
#pragma once

#include "base/Clock.h"
#include "base/Document.h"

#include <optional>
#include <string>

struct SavedContent {
    std::string kind;  // "Pakbon", "Laadcontrole", "Dagafsluiting"
    std::string shop;  // whom a delivery note is for; empty for the counts
    LocalTime saved;
    Document document;
    std::string signaturePng;  // empty when not signed
};

// pdfPath with ".inhoud" in place of ".pdf".
std::string ContentPathOf(const std::string& pdfPath);

// Replaces the content file beside the PDF as one step; throws FileError.
void WriteSavedContent(const std::string& pdfPath, const SavedContent& content);

// The content beside the PDF; none when there is no content file or it cannot be read as
// one (the PDF is then all there is of the document).
std::optional<SavedContent> ReadSavedContent(const std::string& pdfPath);

// The content file's text, and back; ParseSavedContent gives none for a text that is not
// one this program wrote.
std::string SavedContentText(const SavedContent& content);
std::optional<SavedContent> ParseSavedContent(std::string_view text);
