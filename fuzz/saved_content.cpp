// ParseSavedContent, the reader of a saved document's content file beside its PDF.
#include "FuzzCheck.h"
#include "base/DocumentContent.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Any bytes: no content, or content that is written out and read back the same.
    const std::optional<SavedContent> content = ParseSavedContent(InputText(data, size));
    if (!content) return 0;
    const std::string text = SavedContentText(*content);
    const std::optional<SavedContent> again = ParseSavedContent(text);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(SavedContentText(*again) == text);
    return 0;
}
