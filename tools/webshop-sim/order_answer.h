// The web shop's answer to an accepted order: the products it placed, each
// reported by an <sku> line with its quantity three lines further down.
#pragma once

#include "webshop-sim/order_file.h"

#include <string>

namespace webshopsim {

// A deliberate mistake in the answer, to see whether the van notices it.
enum class AnswerFault {
    None,
    WrongQuantity,   // the first product's quantity is one more than ordered
    ExtraProduct,    // a product that is not in the order is added
    MissingProduct,  // the last product of the order is left out
};

// Builds the answer (Latin-1, CR LF lines) for an accepted order. Every order
// line becomes one product, in order; its sku is the article number with
// leading zeros to six digits, its quantity the one ordered, sign included.
std::string BuildOrderAnswer(const ParsedOrder& order, int webOrderNumber, AnswerFault fault);

}  // namespace webshopsim
