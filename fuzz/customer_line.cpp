// A line of the customer list (Klantlijst.csv).
#include "FuzzCheck.h"
#include "exchange/ListFormats.h"

#include <string>

namespace {
// The values written back in one plain form: numbers bare, NULL, texts in single quotes.
std::string CustomerLineOf(const std::vector<SqlValue>& values) {
    std::string line;
    for (const SqlValue& value : values) {
        if (!line.empty()) line += ',';
        switch (value.kind) {
            case SqlValue::Kind::Null:
                line += "NULL";
                break;
            case SqlValue::Kind::Integer:
                line += std::to_string(value.integer);
                break;
            case SqlValue::Kind::Text:
                line += '\'';
                for (const char c : value.text) line += c == '\'' ? std::string("''") : std::string(1, c);
                line += '\'';
                break;
        }
    }
    return line;
}

bool SameValues(const std::vector<SqlValue>& a, const std::vector<SqlValue>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].integer != b[i].integer || a[i].text != b[i].text) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line = InputText(data, size);
    const std::optional<std::vector<SqlValue>> values = ReadCustomerLine(line);
    if (!values) return 0;

    FUZZ_CHECK(values->size() == 15);
    size_t textBytes = 0;
    for (const SqlValue& value : *values) textBytes += value.text.size();
    FUZZ_CHECK(textBytes <= line.size());

    // The values written back in the plain form read back unchanged.
    const std::optional<std::vector<SqlValue>> again = ReadCustomerLine(CustomerLineOf(*values));
    FUZZ_CHECK(again && SameValues(*again, *values));
    return 0;
}
