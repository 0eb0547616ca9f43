/*
 * Escapes text for XML values one character at a time, and finds the first byte that no stored
 * code or name should hold. The first builds a grown copy; the second only scans.
 */
#include "base/XmlText.h"

std::string XmlEscaped(std::string_view text) {
    std::string escaped;
    // Escaping never shortens the text, so the input size is a lower bound on the result.
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            // A reader turns a raw CR into LF, and a raw line break would split the
            // file's one-element-a-line layout.
            case '\t':
                // An XML reader turns a raw tab in an attribute value into a space, so a tab is
                // written as a reference too.
                escaped += "&#9;";
                break;
            case '\n':
                escaped += "&#10;";
                break;
            case '\r':
                escaped += "&#13;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::optional<size_t> FirstControlCharacter(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast makes bytes from 0x80 up compare as 128 to 255 rather than as negative; tab, LF
        // and CR count as control characters here too.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F)) return i;
    }
    return std::nullopt;
}
