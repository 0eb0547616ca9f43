// Writes the order answer; the layout keeps sku and quantity three lines apart.
#include "webshop-sim/order_answer.h"

#include "webshop-sim/markup_text.h"

#include <algorithm>
#include <cstdio>

namespace webshopsim {
namespace {

// The article number as the web shop writes product codes: six digits at least.
std::string Sku(int productCode) {
    char text[16];
    std::snprintf(text, sizeof text, "%06d", productCode);
    return text;
}

// "<tag>value</tag>" on a line of its own.
std::string ElementLine(const std::string& tag, const std::string& value) {
    return "<" + tag + ">" + value + "</" + tag + ">\r\n";
}

// One product block: sku, batch, branch, quantity, each on a line of its own.
std::string ProductBlock(const OrderLine& line, int pickupBranch) {
    return "<product>\r\n" + ElementLine("sku", Sku(line.productCode)) +
           ElementLine("batch", MarkupText(line.batchCode.value_or(""))) +
           ElementLine("branch", std::to_string(pickupBranch)) +
           ElementLine("quantity", std::to_string(line.quantity)) + "</product>\r\n";
}

// The order's lines as the web shop places them, with the fault applied.
std::vector<OrderLine> PlacedLines(const ParsedOrder& order, AnswerFault fault) {
    std::vector<OrderLine> placed = order.lines;
    if (placed.empty()) return placed;
    switch (fault) {
        case AnswerFault::None:
            break;
        case AnswerFault::WrongQuantity:
            placed.front().quantity += placed.front().quantity < 0 ? -1 : 1;
            break;
        case AnswerFault::ExtraProduct: {
            const auto highest = std::max_element(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
                return a.productCode < b.productCode;
            });
            placed.push_back(OrderLine{highest->productCode + 1, 1, std::nullopt});
            break;
        }
        case AnswerFault::MissingProduct:
            placed.pop_back();
            break;
    }
    return placed;
}

}  // namespace

std::string BuildOrderAnswer(const ParsedOrder& order, int webOrderNumber, AnswerFault fault) {
    std::string answer = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<orderresponse>\r\n" +
                         ElementLine("status", "OK") + ElementLine("ordernumber", std::to_string(webOrderNumber)) +
                         ElementLine("customer", std::to_string(order.customer)) + "<products>\r\n";
    for (const OrderLine& line : PlacedLines(order, fault)) answer += ProductBlock(line, order.pickupBranch);
    answer += "</products>\r\n</orderresponse>\r\n";
    return answer;
}

}  // namespace webshopsim
