// Reading a whole number written in decimal, as the files and names the system reads
// carry them: an optional sign and digits, nothing else, within the 32-bit range.
#pragma once

#include <optional>
#include <string>

std::optional<int> WholeNumber(const std::string& text);
