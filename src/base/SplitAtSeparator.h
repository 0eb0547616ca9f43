// Cuts a text in two at the first occurrence of a separator; callers cut records
// into fields by calling it again on the tail.
#pragma once

#include <string>
#include <string_view>

struct SplitResult {
    std::string head;
    std::string tail;
};

// A text of fewer than two characters is returned whole as head, even when it is
// the separator itself; an empty separator matches at the first position.
SplitResult SplitAtSeparator(const std::string& text, const std::string& separator);

// The same cut without copying, for readers of long files: the views point into text.
struct SplitViews {
    std::string_view head;
    std::string_view tail;
};
SplitViews SplitAtSeparatorView(std::string_view text, std::string_view separator);
