// The web shop's answer to an uploaded order as the answer check reads it: a line that
// holds "<sku>" names a product by its article code, and the line three further down
// holds its quantity between "quantity>" and "</quantity". Other lines are passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct AnswerProduct {
    // The text between "sku>" and "</sku" with its leading zeros removed; an all-zero
    // code becomes empty. Not checked to be a number.
    std::string sku;
    // The quantity without its sign; 0 when it is not a whole number or missing.
    long long quantity = 0;
};

// The products in the order they stand in the answer.
std::vector<AnswerProduct> ReadAnswerProducts(std::string_view answer);
