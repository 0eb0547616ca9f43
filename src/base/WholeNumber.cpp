/*
 * Reads the number with strtoll, which needs a terminated string, so the view is copied first.
 */
#include "base/WholeNumber.h"

#include <cstdlib>
#include <string>

long long LeadingWholeNumber(std::string_view text) { return std::strtoll(std::string(text).c_str(), nullptr, 10); }
