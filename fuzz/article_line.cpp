// A line of the article list (assortiment.csv).
#include "FuzzCheck.h"
#include "exchange/ListFormats.h"

#include <string>

namespace {
// The line the web shop would send for the row, with every field not kept filled in.
std::string ArticleLineOf(const ArticleRow& row) {
    return std::to_string(row.apn) + ";" + row.merk + ";" + row.vendorpartnr + ";" + row.cat + ";" + row.subcat + ";" +
           row.omschrijving + ";7;8;9;10;11;" + (row.tag == "ob" ? "EOL" : "") + ";\"6 x 1,5 l; fles\";14;15;" +
           row.ean;
}

bool SameRow(const ArticleRow& a, const ArticleRow& b) {
    return a.apn == b.apn && a.vendorpartnr == b.vendorpartnr && a.omschrijving == b.omschrijving && a.merk == b.merk &&
           a.cat == b.cat && a.subcat == b.subcat && a.ean == b.ean && a.tag == b.tag;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line = InputText(data, size);
    const std::optional<ArticleRow> row = ReadArticleLine(line);
    if (!row) return 0;

    FUZZ_CHECK(row->tag == "ob" || row->tag == "00");
    // Every value is a piece of the line, cut at a separator it cannot hold (but for the
    // cutting rule that a rest of one character stays whole, even a lone ";").
    bool loneSeparator = false;
    for (const std::string* field :
         {&row->merk, &row->vendorpartnr, &row->cat, &row->subcat, &row->omschrijving, &row->ean}) {
        loneSeparator = loneSeparator || *field == ";";
        FUZZ_CHECK(*field == ";" || field->find(';') == std::string::npos);
        FUZZ_CHECK(line.find(*field) != std::string_view::npos);
    }
    FUZZ_CHECK(row->merk.size() + row->vendorpartnr.size() + row->cat.size() + row->subcat.size() +
                   row->omschrijving.size() + row->ean.size() <=
               line.size());

    // The same values written as the web shop writes them read back unchanged.
    if (loneSeparator) return 0;
    const std::optional<ArticleRow> again = ReadArticleLine(ArticleLineOf(*row));
    FUZZ_CHECK(again && SameRow(*again, *row));
    return 0;
}
