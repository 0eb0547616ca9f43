// The check every scan passes before it is used: a code holding a control character
// (a scanner that sends the group separator 0x1D of GS1 codes, a stray key) is refused
// with a message, since such a byte cannot go into the XML order file.
#pragma once

#include <string>

// False, after telling the person why, when the code holds a control character.
bool AcceptScannedCode(const std::string& code);
