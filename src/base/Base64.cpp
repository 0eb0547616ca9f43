/*
 * Converts bytes to and from base64 text with a bit accumulator: encoding pushes 8 bits in and
 * takes 6-bit groups out, decoding pushes 6 in and takes bytes out.
 */
#include "base/Base64.h"

#include <cstdint>

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character back to its 6-bit value, or -1 for anything outside the alphabet, "=" included.
int AlphabetIndex(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string Base64Encode(const std::string& data) {
    std::string result;
    uint32_t accumulator = 0;
    int bits = 0;
    for (unsigned char byte : data) {
        accumulator = (accumulator << 8) | byte;
        bits += 8;
        // Example "M" (0x4D): 8 bits give 010011 = 'T', leaving the 2 bits 01.
        while (bits >= 6) {
            bits -= 6;
            result += kAlphabet[(accumulator >> bits) & 0x3F];
            // Keeping only the unread low bits stops the 32-bit accumulator from overflowing on
            // long input.
            accumulator &= (1u << bits) - 1;
        }
    }
    // The leftover bits are padded with zeros on the right: 01 becomes 010000 = 'Q', so "M"
    // encodes to "TQ", with no "=" fill.
    if (bits > 0) result += kAlphabet[(accumulator << (6 - bits)) & 0x3F];
    return result;
}

std::string Base64Decode(const std::string& text) {
    std::string result;
    uint32_t accumulator = 0;
    int bits = 0;
    for (char c : text) {
        int index = AlphabetIndex(c);
        if (index < 0) break;
        accumulator = (accumulator << 6) | static_cast<uint32_t>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            result += static_cast<char>((accumulator >> bits) & 0xFF);
            // Decoding "TQ" gives 12 bits; the top 8 make 'M', and the last 4 are dropped at the
            // end.
            accumulator &= (1u << bits) - 1;
        }
    }
    return result;
}
