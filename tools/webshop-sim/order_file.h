// Reader of the XML order files that the van posts to the order endpoint: a
// strict, line-by-line reading of the fixed layout, refusing anything else.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace webshopsim {

// One <Line> block: the article number, the signed quantity and the batch code.
struct OrderLine {
    int productCode = 0;
    int quantity = 0;
    std::optional<std::string> batchCode;
};

// The contents of one order file; texts are the Latin-1 values as an XML reader gives
// them, with "&amp;", "&lt;" and the other references replaced.
struct ParsedOrder {
    std::string orderRef;  // the whole <Orderref> text
    std::string kindText;  // "Vergoed", "Retour", "Levering" or "Backorder"
    std::string date;      // dd-mm-yyyy
    int employee = 0;      // the personnel number inside "(medewerker n)"
    int customer = 0;      // the <username> element
    std::string password;  // the <password> element, which must be the token
    int pickupBranch = 0;  // <afhalenfiliaal>
    std::vector<OrderLine> lines;
};

// Thrown for a body that does not follow the order file layout; what() says
// which line is wrong and why.
class OrderFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads an order file: CR LF lines, <Order>, <Orderref>, the username and
// password line, <afhalenfiliaal>, <Line> blocks, </Order>. Every value must be
// text that XML allows: references for "&" and "<", no control characters.
// Throws OrderFormatError for anything else.
ParsedOrder ParseOrderFile(std::string_view body);

}  // namespace webshopsim
