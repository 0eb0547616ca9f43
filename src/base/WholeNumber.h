// Reading whole numbers written in decimal. The strict reader is for everything that comes
// from outside (files, names, scans); the lenient one for the database's own texts.
#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

// An optional sign and decimal digits, nothing else, within Number's range.
template <std::integral Number = int>
std::optional<Number> WholeNumber(std::string_view text) {
    // from_chars takes "-" but not "+"; a "+" must be followed by a digit.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    Number value{};
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size()) return std::nullopt;
    return value;
}

// The whole number the text starts with, as the C library's strtol reads it (leading blanks
// and a sign allowed, the rest ignored); 0 when it starts with none.
long long LeadingWholeNumber(std::string_view text);
