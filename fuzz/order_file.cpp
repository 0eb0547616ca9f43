// The web shop peer's strict reader of the XML order file that the van posts.
#include "webshop-sim/order_file.h"

#include "FuzzCheck.h"
#include "base/XmlText.h"

#include <string>

using webshopsim::OrderFormatError;
using webshopsim::ParsedOrder;

namespace {
// The order written back as the van writes its order files, every value escaped.
std::string OrderFileOf(const ParsedOrder& order) {
    // Wraps the value in an opening and closing tag and escapes it, so that characters such as "<"
    // or "&" in a value cannot end the element early.
    auto element = [](const std::string& tag, const std::string& value) {
        return "<" + tag + ">" + XmlEscaped(value) + "</" + tag + ">";
    };
    // Only the order reference, customer number, password and pickup branch are written in the
    // header, with username and password on one line as the van writes them.
    std::string file = "<Order>\r\n" + element("Orderref", order.orderRef) + "\r\n" +
                       element("username", std::to_string(order.customer)) + element("password", order.password) +
                       "\r\n" + element("afhalenfiliaal", std::to_string(order.pickupBranch)) + "\r\n";
    for (const webshopsim::OrderLine& line : order.lines) {
        file += "<Line>\r\n" + element("ProdCode", std::to_string(line.productCode)) + "\r\n" +
                element("Aantal", std::to_string(line.quantity)) + "\r\n";
        // The batch element is written only when the line has one, so a line without it reads back
        // with none.
        if (line.batchCode) file += element("Serienummer", *line.batchCode) + "\r\n";
        file += "</Line>\r\n";
    }
    return file + "</Order>\r\n";
}

// Two orders are the same when every header field and every line match, with the lines compared in
// their order.
bool SameOrder(const ParsedOrder& a, const ParsedOrder& b) {
    if (a.orderRef != b.orderRef || a.kindText != b.kindText || a.date != b.date || a.employee != b.employee ||
        a.customer != b.customer || a.password != b.password || a.pickupBranch != b.pickupBranch ||
        a.lines.size() != b.lines.size())
        return false;
    for (size_t i = 0; i < a.lines.size(); ++i)
        if (a.lines[i].productCode != b.lines[i].productCode || a.lines[i].quantity != b.lines[i].quantity ||
            a.lines[i].batchCode != b.lines[i].batchCode)
            return false;
    return true;
}

// True when the text holds only what XML can carry.
bool XmlCanCarry(const std::string& text) {
    // Refuses control bytes below 0x20 other than tab, CR and LF; "a\tb" passes, a text holding
    // byte 0x01 does not.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParsedOrder order;
    try {
        // An input the reader refuses ends the run for that input without a check.
        order = webshopsim::ParseOrderFile(InputText(data, size));
    } catch (const OrderFormatError&) {
        return 0;
    }
    FUZZ_CHECK(order.kindText == "Vergoed" || order.kindText == "Retour" || order.kindText == "Levering" ||
               order.kindText == "Backorder");
    // A backorder never names a pickup branch.
    FUZZ_CHECK(order.kindText != "Backorder" || order.pickupBranch == 0);
    FUZZ_CHECK(XmlCanCarry(order.orderRef) && XmlCanCarry(order.password));
    for (const webshopsim::OrderLine& line : order.lines) {
        FUZZ_CHECK(line.productCode >= 0 && line.quantity != 0);
        FUZZ_CHECK(!line.batchCode || XmlCanCarry(*line.batchCode));
    }
    // Every value the reader accepted, written back escaped, is read back the same.
    ParsedOrder again;
    // A refusal here is a failed property, so it prints the reader's reason and aborts, as
    // FUZZ_CHECK does.
    try {
        again = webshopsim::ParseOrderFile(OrderFileOf(order));
    } catch (const OrderFormatError& error) {
        std::fprintf(stderr, "the order written back is refused: %s\n", error.what());
        std::abort();
    }
    FUZZ_CHECK(SameOrder(again, order));
    return 0;
}
