/*
 * Checks Base64Encode and Base64Decode: encoding writes no '=' padding, decoding ends at the first
 * character outside the alphabet, and any byte value survives a round trip.
 */
#include "base/Base64.h"

#include <gtest/gtest.h>

TEST(Base64, EncodesWithoutFillCharacters) {
    EXPECT_EQ(Base64Encode(""), "");
    EXPECT_EQ(Base64Encode("abc"), "YWJj");
    EXPECT_EQ(Base64Encode("abcd"), "YWJjZA");
    EXPECT_EQ(Base64Encode("abcde"), "YWJjZGU");
}

TEST(Base64, DecodingStopsAtTheFirstCharacterOutsideTheAlphabet) {
    EXPECT_EQ(Base64Decode("YWJjZA=="), "abcd");
    EXPECT_EQ(Base64Decode("YWJjZA"), "abcd");
    EXPECT_EQ(Base64Decode("YWJj ZGVm"), "abc");
    EXPECT_EQ(Base64Decode("YW\r\nJj"), "a");
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // Slices of length 0, 37, ..., 222 are taken from the end, so each one ends on byte 255. The
    // full 256 bytes are checked after the loop because 256 is not a multiple of 37.
    for (size_t length = 0; length <= all.size(); length += 37) {
        std::string piece = all.substr(all.size() - length);
        EXPECT_EQ(Base64Decode(Base64Encode(piece)), piece);
    }
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}
