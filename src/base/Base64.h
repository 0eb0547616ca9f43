// The base64 form of the local database's connection values in the settings file:
// the standard alphabet, most significant bit first, never any "=" fill.
#pragma once

#include <string>

std::string Base64Encode(const std::string& data);
// Stops at the first character outside the alphabet; leftover bits are dropped.
std::string Base64Decode(const std::string& text);
