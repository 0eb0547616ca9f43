// Strict reader of the XML order file layout, one CR LF line at a time.
#include "webshop-sim/order_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>

namespace webshopsim {
namespace {

// Throws the format error for the given 1-based line number.
[[noreturn]] void Refuse(std::size_t lineNumber, const std::string& why) {
    throw OrderFormatError("line " + std::to_string(lineNumber) + ": " + why);
}

// Splits the body into its lines; every line, the last one too, must end in
// CR LF, and no line may hold a CR or LF of its own.
std::vector<std::string_view> SplitCrLfLines(std::string_view body) {
    if (body.empty()) throw OrderFormatError("the order file is empty");
    std::vector<std::string_view> lines;
    while (!body.empty()) {
        const auto end = body.find_first_of("\r\n");
        if (end == std::string_view::npos || body.substr(end, 2) != "\r\n") {
            Refuse(lines.size() + 1, "does not end in CR LF");
        }
        lines.push_back(body.substr(0, end));
        body.remove_prefix(end + 2);
    }
    return lines;
}

// The text of a line that is exactly "<tag>text</tag>", or nothing.
std::optional<std::string_view> ElementText(std::string_view line, std::string_view tag) {
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    if (line.size() < open.size() + close.size() || !line.starts_with(open) || !line.ends_with(close)) {
        return std::nullopt;
    }
    return line.substr(open.size(), line.size() - open.size() - close.size());
}

// True for a character that an XML 1.0 document may hold, within Latin-1.
bool IsXmlCharacter(unsigned value) {
    return value == 0x09 || value == 0x0A || value == 0x0D || (value >= 0x20 && value <= 0xFF);
}

// The character that a reference "&...;" stands for, or nothing for any other name.
std::optional<unsigned> ReferencedCharacter(std::string_view name) {
    if (name == "amp") return '&';
    if (name == "lt") return '<';
    if (name == "gt") return '>';
    if (name == "quot") return '"';
    if (name == "apos") return '\'';
    if (!name.starts_with('#') || name.size() < 2) return std::nullopt;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// What an XML reader makes of an element's text: the references replaced by their
// characters. Refused as no conforming reader would take it: a raw "<", an "&" that
// starts no reference, "]]>", or a character that XML cannot carry (a control
// character such as the scanner's group separator, raw or as a reference).
std::string XmlValue(std::string_view text, std::size_t lineNumber) {
    if (text.find("]]>") != std::string_view::npos) Refuse(lineNumber, "\"]]>\" in a value");
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned character = static_cast<unsigned char>(text[i]);
        if (character == '<') Refuse(lineNumber, "a raw \"<\" in a value");
        if (character == '&') {
            const auto end = text.find(';', i);
            const auto referenced =
                end == std::string_view::npos ? std::nullopt : ReferencedCharacter(text.substr(i + 1, end - i - 1));
            if (!referenced) Refuse(lineNumber, "an \"&\" that starts no reference");
            character = *referenced;
            i = end;
        }
        if (!IsXmlCharacter(character))
            Refuse(lineNumber, "character " + std::to_string(character) + " cannot stand in XML");
        value += static_cast<char>(character);
    }
    return value;
}

// A whole number written in decimal: an optional minus sign, then digits
// without leading zeros; nothing when the text is anything else.
std::optional<int> WholeNumber(std::string_view text) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The value between <tag> and </tag> on the given line, or a refusal.
std::string RequiredElement(std::string_view line, std::size_t lineNumber, std::string_view tag) {
    const auto text = ElementText(line, tag);
    if (!text) Refuse(lineNumber, "expected <" + std::string(tag) + ">...</" + std::string(tag) + ">");
    return XmlValue(*text, lineNumber);
}

// A whole number element, refused when the element or the number is wrong.
int RequiredNumber(std::string_view line, std::size_t lineNumber, std::string_view tag) {
    const auto number = WholeNumber(RequiredElement(line, lineNumber, tag));
    if (!number) Refuse(lineNumber, "<" + std::string(tag) + "> does not hold a whole number");
    return *number;
}

// True for a date written as dd-mm-yyyy with a day and month that can exist.
bool IsOrderDate(std::string_view date) {
    if (date.size() != 10 || date[2] != '-' || date[5] != '-') return false;
    for (const int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (date[i] < '0' || date[i] > '9') return false;
    }
    const int day = (date[0] - '0') * 10 + (date[1] - '0');
    const int month = (date[3] - '0') * 10 + (date[4] - '0');
    return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

// Reads the order reference "<kind> <dd-mm-yyyy> (medewerker <n>)".
void ReadOrderRef(std::string_view line, ParsedOrder& order) {
    order.orderRef = RequiredElement(line, 2, "Orderref");
    const std::string_view ref = order.orderRef;
    constexpr std::string_view employeeOpen = " (medewerker ";
    const auto employeeAt = ref.find(employeeOpen);
    if (employeeAt == std::string_view::npos || !ref.ends_with(')')) {
        Refuse(2, "the order reference does not end in \" (medewerker <number>)\"");
    }
    const std::string_view employeeText =
        ref.substr(employeeAt + employeeOpen.size(), ref.size() - 1 - employeeAt - employeeOpen.size());
    const auto employee = WholeNumber(employeeText);
    if (!employee) Refuse(2, "the personnel number in the order reference is not a whole number");
    order.employee = *employee;

    const std::string_view kindAndDate = ref.substr(0, employeeAt);
    const auto blank = kindAndDate.rfind(' ');
    if (blank == std::string_view::npos || !IsOrderDate(kindAndDate.substr(blank + 1))) {
        Refuse(2, "the order reference does not hold a kind and a date dd-mm-yyyy");
    }
    order.kindText = std::string(kindAndDate.substr(0, blank));
    order.date = std::string(kindAndDate.substr(blank + 1));
    constexpr std::array<std::string_view, 4> kinds = {"Vergoed", "Retour", "Levering", "Backorder"};
    if (std::find(kinds.begin(), kinds.end(), order.kindText) == kinds.end()) {
        Refuse(2, "unknown order kind \"" + order.kindText + "\"");
    }
}

// Reads "<username>n</username><password>token</password>".
void ReadCustomerLine(std::string_view line, ParsedOrder& order) {
    constexpr std::string_view head = "<username>";
    constexpr std::string_view middle = "</username><password>";
    constexpr std::string_view tail = "</password>";
    const auto at = line.find(middle);
    if (!line.starts_with(head) || !line.ends_with(tail) || at == std::string_view::npos ||
        at + middle.size() + tail.size() > line.size()) {
        Refuse(3, "expected <username>...</username><password>...</password>");
    }
    const auto customer = WholeNumber(XmlValue(line.substr(head.size(), at - head.size()), 3));
    if (!customer) Refuse(3, "<username> does not hold a customer number");
    order.customer = *customer;
    const std::size_t passwordAt = at + middle.size();
    order.password = XmlValue(line.substr(passwordAt, line.size() - tail.size() - passwordAt), 3);
}

// Reads one <Line> block starting at lines[at]; returns the index after it.
std::size_t ReadLineBlock(const std::vector<std::string_view>& lines, std::size_t at, ParsedOrder& order) {
    const auto lineAt = [&](std::size_t i) {
        if (i >= lines.size()) Refuse(i + 1, "the order ends inside a <Line> block");
        return lines[i];
    };
    OrderLine orderLine;
    orderLine.productCode = RequiredNumber(lineAt(at + 1), at + 2, "ProdCode");
    if (orderLine.productCode < 0) Refuse(at + 2, "<ProdCode> is negative");
    orderLine.quantity = RequiredNumber(lineAt(at + 2), at + 3, "Aantal");
    if (orderLine.quantity == 0) Refuse(at + 3, "a line with quantity 0 is never sent");
    std::size_t next = at + 3;
    if (const auto batch = ElementText(lineAt(next), "Serienummer")) {
        orderLine.batchCode = XmlValue(*batch, next + 1);
        ++next;
    }
    if (lineAt(next) != "</Line>") Refuse(next + 1, "expected </Line>");
    order.lines.push_back(std::move(orderLine));
    return next + 1;
}

}  // namespace

ParsedOrder ParseOrderFile(std::string_view body) {
    const std::vector<std::string_view> lines = SplitCrLfLines(body);
    if (lines.size() < 5) throw OrderFormatError("the order file has fewer than five lines");
    if (lines[0] != "<Order>") Refuse(1, "expected <Order>");
    ParsedOrder order;
    ReadOrderRef(lines[1], order);
    ReadCustomerLine(lines[2], order);
    order.pickupBranch = RequiredNumber(lines[3], 4, "afhalenfiliaal");
    if (order.kindText == "Backorder" && order.pickupBranch != 0) {
        Refuse(4, "a backorder goes to the central warehouse, <afhalenfiliaal> must be 0");
    }
    std::size_t at = 4;
    while (at < lines.size() && lines[at] == "<Line>") at = ReadLineBlock(lines, at, order);
    if (at >= lines.size() || lines[at] != "</Order>") Refuse(at + 1, "expected <Line> or </Order>");
    if (at + 1 != lines.size()) Refuse(at + 2, "text after </Order>");
    return order;
}

}  // namespace webshopsim
