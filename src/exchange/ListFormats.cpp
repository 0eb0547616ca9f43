/*
 * Reads single lines of the exchange lists into rows. Articles are ';'-separated fields with one
 * quoted field, stock lines are an APN and a count, and customer lines are comma-separated quoted
 * texts, NULLs or numbers. Each reader returns nothing when a line lacks the expected shape, so
 * the caller can refuse that line.
 */
#include "exchange/ListFormats.h"

#include "base/SplitAtSeparator.h"
#include "base/WholeNumber.h"

#include <charconv>

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

// A bare number: an optional sign, digits, and optionally a point with more digits.
bool IsBareNumber(std::string_view text) {
    // One leading sign only; a lone sign then fails, since AllDigits refuses empty parts. "1.5"
    // passes, but "1." and ".5" fail because both sides of the point need a digit.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    size_t point = text.find('.');
    if (point == std::string_view::npos) return AllDigits(text);
    return AllDigits(text.substr(0, point)) && AllDigits(text.substr(point + 1));
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(std::string_view text, size_t& i) {
    while (i < text.size() && IsBlank(text[i])) ++i;
}

// Reads a quoted text starting at the opening quote; i ends after the closing quote.
std::optional<std::string> ReadQuoted(std::string_view line, size_t& i) {
    // The opening quote decides the closing one; that same quote doubled stands for one, so
    // 'it''s' reads as it's. A line that ends before the closing quote gives nothing.
    char quote = line[i++];
    std::string text;
    for (;;) {
        if (i >= line.size()) return std::nullopt;
        if (line[i] != quote) {
            text += line[i++];
        } else if (i + 1 < line.size() && line[i + 1] == quote) {
            text += quote;
            i += 2;
        } else {
            ++i;
            return text;
        }
    }
}

// Reads a bare value up to the next comma: NULL, or a number.
std::optional<SqlValue> ReadBare(std::string_view line, size_t& i) {
    // A bare value runs to the next comma, so it can't hold a comma; trailing blanks are cut here,
    // and leading ones were skipped by the caller.
    size_t end = line.find(',', i);
    if (end == std::string_view::npos) end = line.size();
    std::string_view bare = line.substr(i, end - i);
    while (!bare.empty() && IsBlank(bare.back())) bare.remove_suffix(1);
    i = end;
    // NULL is taken in any case: OR-ing 0x20 turns an ASCII capital into its small letter.
    if (bare.size() == 4 && (bare[0] | 0x20) == 'n' && (bare[1] | 0x20) == 'u' && (bare[2] | 0x20) == 'l' &&
        (bare[3] | 0x20) == 'l')
        return SqlValue::Null();
    if (!IsBareNumber(bare)) return std::nullopt;
    // A number WholeNumber takes becomes Int; any other, such as 12.50, is kept as its text.
    if (auto whole = WholeNumber<int64_t>(bare)) return SqlValue::Int(*whole);
    return SqlValue::Str(std::string(bare));
}

// Each pair of double quotes becomes one single quote before the line is read, so ""Jan"" reads
// like 'Jan'; a lone double quote is kept.
std::string DoubledQuotesAsSingle(std::string_view line) {
    std::string result;
    result.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            result += '\'';
            ++i;
        } else {
            result += line[i];
        }
    }
    return result;
}
}  // namespace

std::optional<int32_t> ReadWholeNumber(std::string_view text) { return WholeNumber<int32_t>(text); }

std::optional<ArticleRow> ReadArticleLine(std::string_view line) {
    // Sixteen fields are cut from the front. Field 11 ends at ;" and field 12 at ";, so field 12
    // is the quoted text without its quotes and may itself hold a ';'.
    std::string_view fields[16];
    std::string_view rest = line;
    auto cut = [&rest](std::string_view separator) {
        SplitViews parts = SplitAtSeparatorView(rest, separator);
        rest = parts.tail;
        return parts.head;
    };
    for (int f = 0; f < 11; ++f) fields[f] = cut(";");
    fields[11] = cut(";\"");
    fields[12] = cut("\";");
    for (int f = 13; f < 16; ++f) fields[f] = cut(";");

    // Only the APN must be a whole number; the row takes fields 1 to 5, 11 and 15 as text.
    std::optional<int32_t> apn = ReadWholeNumber(fields[0]);
    if (!apn) return std::nullopt;
    ArticleRow row;
    row.apn = *apn;
    row.merk = fields[1];
    row.vendorpartnr = fields[2];
    row.cat = fields[3];
    row.subcat = fields[4];
    row.omschrijving = fields[5];
    // Only a field 11 of exactly EOL gives the tag ob; anything else, empty included, gives 00.
    row.tag = fields[11] == "EOL" ? "ob" : "00";
    row.ean = fields[15];
    return row;
}

std::optional<std::vector<SqlValue>> ReadCustomerLine(std::string_view original) {
    std::string line = DoubledQuotesAsSingle(original);
    std::vector<SqlValue> values;
    size_t i = 0;
    for (;;) {
        SkipBlanks(line, i);
        // A field that starts with a quote is read as text, anything else as NULL or a number.
        // After each field only a comma or the line's end may follow. A trailing comma leaves
        // ReadBare an empty value, which fails.
        if (i < line.size() && (line[i] == '\'' || line[i] == '"')) {
            std::optional<std::string> text = ReadQuoted(line, i);
            if (!text) return std::nullopt;
            values.push_back(SqlValue::Str(std::move(*text)));
            SkipBlanks(line, i);
        } else {
            std::optional<SqlValue> bare = ReadBare(line, i);
            if (!bare) return std::nullopt;
            values.push_back(std::move(*bare));
        }
        if (i == line.size()) break;
        if (line[i] != ',') return std::nullopt;
        ++i;
    }
    // Exactly 15 values; any other count refuses the line.
    if (values.size() != 15) return std::nullopt;
    return values;
}

std::optional<StockRow> ReadStockLine(std::string_view line) {
    SplitViews parts = SplitAtSeparatorView(line, ";");
    std::optional<int32_t> apn = ReadWholeNumber(parts.head);
    std::optional<int32_t> aantal = ReadWholeNumber(parts.tail);
    // Either half missing or not a whole number refuses the line.
    if (!apn || !aantal) return std::nullopt;
    return StockRow{*apn, *aantal};
}
