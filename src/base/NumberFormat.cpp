/*
 * Pads the digits of the number's size with leading zeros to the requested width, then puts any
 * minus sign back in front.
 */
#include "base/NumberFormat.h"

std::string ZeroPadded(long long value, int digits) {
    const bool negative = value < 0;
    std::string text = std::to_string(negative ? -value : value);
    if (static_cast<int>(text.size()) < digits) text.insert(0, digits - text.size(), '0');
    return negative ? "-" + text : text;
}
