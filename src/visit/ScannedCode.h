// How the scanner's codes name an article, for picking and for counting the van.
// Short codes (up to 14 characters) carry the article number in their first 6
// characters; longer ones are GS1-128 codes whose characters 4 to 16 are the EAN.
// A code holding a control character (a scanner that sends the group separator 0x1D of
// GS1 codes, a stray key) is refused, since such a byte cannot go into the XML order file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What a scan names: an article number, or an EAN still to be looked up.
struct ScannedCode {
    enum class Kind { Apn, Ean };
    Kind kind = Kind::Apn;
    long long number = 0;
};

// False, after beforeRefusal (when given) and telling the person why, when the code holds
// a control character.
bool AcceptScannedCode(const std::string& code, const std::function<void()>& beforeRefusal = {});

// Reads the scan text. When the characters that should be the number are no number the
// person is told so (after beforeRefusal, when given) and there is no code.
std::optional<ScannedCode> ReadScannedCode(const std::string& scanText,
                                           const std::function<void()>& beforeRefusal = {});

// Every article whose EAN equals the number (leading zeros do not count), by category,
// subcategory and description.
std::vector<int> ApnsOfEan(long long ean);

// The first of those articles; 0 when there is none.
int ApnOfEan(long long ean);
