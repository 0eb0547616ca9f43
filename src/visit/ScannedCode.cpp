/*
 * Turns scan text into an article number or an EAN, and looks EANs up in the article list.
 * AcceptScannedCode screens out control characters, and ReadScannedCode chooses the kind by the
 * code's length. ApnsOfEan reuses the DBsAPNinfo query with a replaced condition line and its own
 * parameters, and leaves that query closed.
 */
#include "visit/ScannedCode.h"

#include "base/PersonPort.h"
#include "base/WholeNumber.h"
#include "base/XmlText.h"
#include "store/SalesDM.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr size_t kShortCodeLength = 14;
constexpr size_t kApnDigits = 6;
// kEanStart is zero-based, so it is the fourth character.
constexpr size_t kEanStart = 3;
constexpr size_t kEanDigits = 13;
constexpr size_t kEanColumnLength = 16;

// The value of a text made of decimal digits only.
std::optional<long long> DigitsValue(const std::string& text) {
    // Empty text, or any sign, space or letter, gives no value; "12a456" is refused.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return WholeNumber<long long>(text);
}
}  // namespace

bool AcceptScannedCode(const std::string& code, const std::function<void()>& beforeRefusal) {
    const std::optional<size_t> at = FirstControlCharacter(code);
    if (!at) return true;
    if (beforeRefusal) beforeRefusal();
    Person().Inform("De gescande code bevat een stuurteken (tekencode " +
                    std::to_string(static_cast<unsigned char>(code[*at])) + ") en wordt niet gebruikt.");
    return false;
}

std::optional<ScannedCode> ReadScannedCode(const std::string& scanText, const std::function<void()>& beforeRefusal) {
    // "123456ABCDEFGH" (14 characters) gives Apn 123456. A shorter scan such as "42" gives its
    // whole text, so 42.
    if (scanText.size() <= kShortCodeLength) {
        const std::string digits = scanText.substr(0, kApnDigits);
        if (const auto apn = DigitsValue(digits)) return ScannedCode{ScannedCode::Kind::Apn, *apn};
        if (beforeRefusal) beforeRefusal();
        Person().Inform("De gescande code is geen artikelnummer: '" + digits + "' is geen geheel getal.");
        return std::nullopt;
    }
    // A 15-character code yields only 12 digits, because substr stops at the end of the text.
    const std::string digits = scanText.substr(kEanStart, kEanDigits);
    if (const auto ean = DigitsValue(digits)) return ScannedCode{ScannedCode::Kind::Ean, *ean};
    if (beforeRefusal) beforeRefusal();
    Person().Inform("De gescande code bevat geen EAN: '" + digits + "' is geen getal.");
    return std::nullopt;
}

// A numeric comparison of the char column cannot use its index. The texts whose value is
// the number are its digits with up to the column's width in leading zeros, so the
// lookup lists exactly those.
std::vector<int> ApnsOfEan(long long ean) {
    TDMsales& dm = *DMsales;
    dm.CloseAPNinfo();
    dm.DBsAPNinfo.ClearParams();
    std::string condition = "where ean in (";
    int index = 0;
    // Each pass adds one leading zero until the text is longer than 16 characters. For example,
    // 1234567890123 gives ean0 to ean3, with 13 to 16 characters.
    for (std::string digits = std::to_string(ean); digits.size() <= kEanColumnLength; digits.insert(0, "0")) {
        const std::string name = "ean" + std::to_string(index++);
        condition += (index > 1 ? ",:" : ":") + name;
        dm.DBsAPNinfo.SetParam(name, SqlValue::Str(digits));
    }
    // The replaced line is the query's where-condition, the same one that the other EAN lookups
    // set.
    dm.DBsAPNinfo.SetLine(7, condition + ")");
    dm.OpenAPNinfo();
    std::vector<int> apns;
    const RowData& found = dm.cdsDBsAPNinfo.Data();
    const int column = found.FieldIndex("APN");
    for (size_t row = 0; row < found.RowCount(); ++row) apns.push_back(std::stoi(std::string(found.Text(row, column))));
    // The query is closed so that the next user reopens it with its own condition.
    dm.CloseAPNinfo();
    return apns;
}

int ApnOfEan(long long ean) {
    const std::vector<int> apns = ApnsOfEan(ean);
    // 0 stands for no article, so callers must treat it as no match.
    return apns.empty() ? 0 : apns.front();
}
