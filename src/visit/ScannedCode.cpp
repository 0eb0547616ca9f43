#include "visit/ScannedCode.h"

#include "base/PersonPort.h"
#include "base/XmlText.h"

bool AcceptScannedCode(const std::string& code) {
    const std::optional<size_t> at = FirstControlCharacter(code);
    if (!at) return true;
    Person().Inform("De gescande code bevat een stuurteken (tekencode " +
                    std::to_string(static_cast<unsigned char>(code[*at])) + ") en wordt niet gebruikt.");
    return false;
}
