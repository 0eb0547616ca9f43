// The answer check's reading of the web shop's answer to an uploaded order.
#include "FuzzCheck.h"
#include "exchange/UploadAnswer.h"

#include <string>

// Each accepted product must come from its own "<sku>" marker, so there are at most as many
// products as markers; the search goes on from one byte past each hit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view answer = InputText(data, size);
    const std::vector<AnswerProduct> products = ReadAnswerProducts(answer);

    size_t skuMarkers = 0;
    for (size_t at = answer.find("<sku>"); at != std::string_view::npos; at = answer.find("<sku>", at + 1))
        ++skuMarkers;
    FUZZ_CHECK(products.size() <= skuMarkers);
    for (const AnswerProduct& product : products) {
        FUZZ_CHECK(!product.sku.starts_with('0'));
        FUZZ_CHECK(answer.find(product.sku) != std::string_view::npos);
        FUZZ_CHECK(product.quantity >= 0);
        // A zero quantity need not appear in the answer; any other must appear there in decimal.
        FUZZ_CHECK(product.quantity == 0 || answer.find(std::to_string(product.quantity)) != std::string_view::npos);
    }
    return 0;
}
