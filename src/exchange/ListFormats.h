// The line formats of the lists that the web shop sends: the article list
// (assortiment.csv), the customer list (Klantlijst.csv) and the van stock
// (BusVoorraad.csv). Each reader takes one line without its line break and gives the
// values as the table takes them, or nothing when the line cannot give a row.
#pragma once

#include "store/SqlValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A whole number in the range of an int(11) column: an optional sign and digits only.
std::optional<int32_t> ReadWholeNumber(std::string_view text);

// One article, in the column order of `assortiment`.
struct ArticleRow {
    int32_t apn = 0;
    std::string vendorpartnr, omschrijving, merk, cat, subcat, ean, tag;
};

// Fields are cut as they stand, without trimming: 1 to 11 end at ";", 12 (the status)
// at the next ";" directly followed by a double quote, 13 (quoted, may hold ";") at the
// next double quote directly followed by ";", 14 and 15 at ";", 16 (the EAN) at ";" or
// the end. Nothing when field 1 is not a whole number.
std::optional<ArticleRow> ReadArticleLine(std::string_view line);

// The 15 values of a customer line, in the column order of `klantlijst`: every ""
// becomes ', then comma-separated values, each a text in single or double quotes (the
// quote written twice inside), a number, or NULL; blanks around a value are ignored.
// Whole numbers come as integers, other numbers as their text. Nothing when the line
// is not such a list of 15 values.
std::optional<std::vector<SqlValue>> ReadCustomerLine(std::string_view line);

struct StockRow {
    int32_t apn = 0;
    int32_t aantal = 0;
};

// "APN;quantity": two whole numbers. Nothing otherwise.
std::optional<StockRow> ReadStockLine(std::string_view line);
