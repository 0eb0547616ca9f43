// Base64Encode and Base64Decode of the settings file's connection values.
#include "base/Base64.h"

#include "FuzzCheck.h"

#include <string>

namespace {
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(InputText(data, size));

    // Any bytes: alphabet characters only, no fill, and back to the same bytes.
    const std::string encoded = Base64Encode(input);
    FUZZ_CHECK(encoded.size() == (8 * input.size() + 5) / 6);
    FUZZ_CHECK(encoded.find_first_not_of(kAlphabet) == std::string::npos);
    FUZZ_CHECK(Base64Decode(encoded) == input);

    // Any text: read up to its first character outside the alphabet, whole bytes only;
    // encoding them again gives that part back, but for the dropped bits of its last character.
    const std::string alphabetPart = input.substr(0, std::min(input.find_first_not_of(kAlphabet), input.size()));
    const std::string decoded = Base64Decode(input);
    FUZZ_CHECK(decoded.size() == alphabetPart.size() * 6 / 8);
    FUZZ_CHECK(Base64Decode(alphabetPart) == decoded);
    const size_t wholeCharacters = decoded.size() * 8 / 6;
    FUZZ_CHECK(Base64Encode(decoded).compare(0, wholeCharacters, alphabetPart, 0, wholeCharacters) == 0);
    return 0;
}
