#include "exchange/UploadAnswer.h"

#include "base/SplitAtSeparator.h"
#include "base/TextFile.h"
#include "base/WholeNumber.h"

#include <cstdlib>

namespace {
// The text between the first opening marker and the closing marker after it.
std::string Between(std::string_view line, std::string_view open, std::string_view close) {
    return std::string(SplitAtSeparatorView(SplitAtSeparatorView(line, open).tail, close).head);
}
}  // namespace

std::vector<AnswerProduct> ReadAnswerProducts(std::string_view answer) {
    const std::vector<std::string_view> lines = TextLines(answer);
    std::vector<AnswerProduct> products;
    for (size_t at = 0; at < lines.size(); ++at) {
        if (lines[at].find("<sku>") == std::string_view::npos) continue;
        AnswerProduct product;
        product.sku = Between(lines[at], "sku>", "</sku");
        product.sku.erase(0, product.sku.find_first_not_of('0'));
        // The quantity stands three lines below; the lines in between are passed over.
        at += 3;
        const std::string quantity = at < lines.size() ? Between(lines[at], "quantity>", "</quantity") : "";
        product.quantity = std::llabs(static_cast<long long>(WholeNumber(quantity).value_or(0)));
        products.push_back(std::move(product));
    }
    return products;
}
