// The codes of the load check's count that counted nothing, kept with the count: each code
// once, with why it counted nothing and how often it was scanned, in the order first
// scanned. They survive a restart and go when the count goes. Owns the table
// `laadonbekend`; without it (an account that may not create tables) nothing is kept.
#pragma once

#include "base/Clock.h"

#include <string>
#include <vector>

struct UnknownCode {
    std::string code;
    std::string why;
    int times = 0;
    LocalTime first;  // its first scan
};

// One more scan of the code; the reason of its first scan stays.
void AddUnknownCode(const std::string& code, const std::string& why);
std::vector<UnknownCode> ReadUnknownCodes();
void ClearUnknownCodes();
