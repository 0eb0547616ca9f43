// A printable document as plain data (a delivery note, a day report): what goes on the
// page, decided by the core; the Qt view only draws it. Texts are Latin-1 like every core text.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct DocumentColumn {
    std::string title;
    int width = 1;            // share of the table's width, relative to the other columns
    bool alignRight = false;  // numbers line up on the right
};

// A heading with an optional table under it and lines under the table (totals). A section
// without columns is a heading with its lines only; rows wider than the columns are cut.
struct DocumentSection {
    std::string title;
    std::vector<DocumentColumn> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> totals;
};

// The place for a signature at the end of the document, with the signer's name under it.
struct DocumentSignature {
    std::string caption;       // above the signature, "Voor ontvangst getekend"
    std::string nameLine;      // under it, with the signer's name, "Naam: P. de Vries"
    std::string unsignedText;  // in the signature's place when nothing was drawn
};

struct Document {
    std::string mark;                      // above everything: "Kopie" on a document printed again
    std::string title;                     // large, top left of the first page
    std::vector<std::string> letterhead;   // top right of the first page; the first line bold
    std::vector<std::string> headerLines;  // under the title: to whom, when, by whom
    std::vector<DocumentSection> sections;
    std::optional<DocumentSignature> signature;
    std::string footer;  // at the bottom of every page, beside "page/pages"
};
