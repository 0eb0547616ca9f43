// Texts in the order in which the server sorts a latin1 column: every byte has one weight
// in the column's collation, read from the server, and trailing blanks do not count (unless
// the collation pads with nothing). With it a screen can put a changed row of a list where
// reopening the list would put it.
#pragma once

#include "store/Connection.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

class TextOrder {
public:
    // The order of the table's column; none when its collation does not give every byte
    // one weight (or the column is not there).
    static std::optional<TextOrder> OfColumn(Connection& db, const std::string& table, const std::string& column);

    // Negative, 0 or positive as a sorts before, with or after b.
    int Compare(std::string_view a, std::string_view b) const;

private:
    unsigned char Weight(char c) const { return weights_[static_cast<unsigned char>(c)]; }

    std::array<unsigned char, 256> weights_{};
    bool padded_ = true;
};
