// Whole numbers as the order files and backups print them.
#pragma once

#include <string>

// At least `digits` digits with leading zeros; a negative number keeps its minus sign in
// front of the padded digits (-2 with four digits is "-0002"), a longer one all its digits.
std::string ZeroPadded(long long value, int digits);
