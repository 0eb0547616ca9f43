// Text values in the XML files the system writes: escaped so that any XML reader reads
// back exactly the stored bytes, and a check for the bytes that no XML value can carry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text with &, <, >, " and ' written as their entities, and tab, LF and CR as
// character references.
std::string XmlEscaped(std::string_view text);

// The position of the first control character: a byte below 0x20 (the scanner's group
// separator 0x1D among them), 0x7F, or a Latin-1 control 0x80 to 0x9F. XML cannot
// carry most of them, and none belongs in a code or a name. Nothing when there is none.
std::optional<size_t> FirstControlCharacter(std::string_view text);
