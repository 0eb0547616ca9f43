/*
 * Both functions share one cut: the view version finds the first separator, and the string version
 * copies the two views it returns.
 */
#include "base/SplitAtSeparator.h"

SplitViews SplitAtSeparatorView(std::string_view text, std::string_view separator) {
    if (text.size() < 2) return {text, {}};
    size_t position = text.find(separator);
    if (position == std::string_view::npos) return {text, {}};
    // The separator belongs to neither part: "a;b;c" cut at ";" gives head "a" and tail "b;c".
    return {text.substr(0, position), text.substr(position + separator.size())};
}

SplitResult SplitAtSeparator(const std::string& text, const std::string& separator) {
    SplitViews views = SplitAtSeparatorView(text, separator);
    return {std::string(views.head), std::string(views.tail)};
}
