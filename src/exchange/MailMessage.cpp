/*
 * Builds a complete MIME mail as one string with CR LF line ends. Header text that is not pure
 * ASCII becomes RFC 2047 encoded words; the body is quoted-printable Latin-1; the one attachment
 * is base64 in 76-character lines. NewMessageId makes the id, and ComposeMail derives the
 * multipart boundary from that id's random part. The id therefore has to keep the form
 * NewMessageId gives it: a leading "<" and a dot after the hex digits. WithRecipient later changes
 * only the To header of a message that has already been composed.
 */
#include "exchange/MailMessage.h"

#include "base/Base64.h"

#include <time.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <stdexcept>

namespace {
constexpr const char* kCrLf = "\r\n";
// Base64 and quoted-printable lines stay well inside the 78 characters a line should keep to.
constexpr size_t kEncodedLineLength = 76;

// CR and LF count as non-ASCII here. A header value with a line break is therefore always encoded,
// and can never start a header line of its own.
bool IsAscii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\r' || c == '\n') return false;
    return true;
}

// Characters that may stand in the local part of an address without quotes (RFC 5322 atext).
bool IsAtext(char c) {
    // Quoted local parts are not accepted. Dots at the ends and doubled dots are rejected by
    // IsMailAddress, not here.
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-/=?^_`{|}~.").find(c) != std::string_view::npos;
}

bool IsDomain(const std::string& domain) {
    // "a.b" passes. "ab", ".a.b" and "a..b" fail, and so does a bracketed address literal, because
    // brackets are not allowed.
    if (domain.size() < 3 || domain.find('.') == std::string::npos) return false;
    if (domain.front() == '.' || domain.back() == '.' || domain.find("..") != std::string::npos) return false;
    for (char c : domain)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    return true;
}

// Uppercase and zero-padded: Hex(0xE9, 2) is "E9". The 24-byte buffer holds the 16 digits of a
// 64-bit value.
std::string Hex(unsigned long long value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", digits, value);
    return text;
}

// Text that needs more than ASCII as RFC 2047 encoded words in Latin-1, each short enough
// for a header line, folded onto lines of their own.
std::string HeaderText(const std::string& text) {
    if (IsAscii(text)) return text;
    std::string encoded;
    std::string word;
    auto close = [&] {
        // The first word stands on the header's own line. Each later word is folded onto a new
        // line that starts with a space.
        encoded += (encoded.empty() ? "" : "\r\n ") + std::string("=?ISO-8859-1?Q?") + word + "?=";
        word.clear();
    };
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Everything but letters, digits and "-" is written as hex: "é" (byte 0xE9) becomes "=E9"
        // and a space becomes "_".
        if (std::isalnum(byte) || c == '-')  // safe in a subject and a display name alike
            word += c;
        else if (c == ' ')
            word += '_';
        else
            word += "=" + Hex(byte, 2);
        // A word is closed once it passes 40 characters, so it holds at most 43 (40 plus one
        // "=XX"). With the 17 characters of the wrapper that makes 60, and "Subject: " in front of
        // it still stays under 78.
        if (word.size() > 40) close();
    }
    // Closes the last partial word. It also makes sure there is at least one encoded word.
    if (!word.empty() || encoded.empty()) close();
    return encoded;
}

// Quoted-printable (RFC 2045) of Latin-1 text, every line ended by CR LF.
std::string QuotedPrintable(const std::string& text) {
    std::string out;
    size_t lineLength = 0;
    auto put = [&](const std::string& piece) {
        // The limit is 75, which leaves room for the "=" of the soft break. With 74 characters on
        // a line, "=E9" would make 77, so "=" CR LF goes first.
        if (lineLength + piece.size() > kEncodedLineLength - 1) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += piece;
        lineLength += piece.size();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A CR is dropped and every LF becomes CR LF, so "\r\n" and "\n" both end one line.
        if (c == '\r') continue;
        if (c == '\n') {
            out += kCrLf;
            lineLength = 0;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        // A space is kept only when something follows it on its line. At the end of a line it
        // becomes "=20". A tab is never in 33–126, so it is always encoded; "=" becomes "=3D".
        const bool lineEnds = i + 1 == text.size() || text[i + 1] == '\n' || text[i + 1] == '\r';
        const bool plain = (byte >= 33 && byte <= 126 && c != '=') || (c == ' ' && !lineEnds);
        // A dot alone at the start of a line is left to the SMTP client's escaping.
        put(plain ? std::string(1, c) : "=" + Hex(byte, 2));
    }
    // Makes sure the text ends with CR LF, so the boundary that follows starts on its own line. An
    // empty text gives just CR LF.
    if (!out.ends_with(kCrLf)) out += kCrLf;
    return out;
}

// Base64 with its "=" fill, in lines of 76 characters.
std::string Base64Lines(const std::string& bytes) {
    std::string encoded = Base64Encode(bytes);
    // The "=" fill is appended here: 10 bytes get 2, and 9 bytes get none.
    encoded.append((3 - bytes.size() % 3) % 3, '=');
    std::string out;
    out.reserve(encoded.size() + encoded.size() / kEncodedLineLength * 2 + 2);
    // An empty attachment gives no lines at all, so the boundary follows the blank line directly.
    for (size_t at = 0; at < encoded.size(); at += kEncodedLineLength)
        out.append(encoded, at, kEncodedLineLength).append(kCrLf);
    return out;
}

// "Thu, 17 Dec 2026 08:15:02 +0100": English names, whatever the program's locale.
std::string DateHeader() {
    // The names come from these tables rather than from the locale.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t now = ::time(nullptr);
    tm local{};
    ::localtime_r(&now, &local);
    // tm_gmtoff is in seconds. 3600 becomes 60 minutes and prints as "+0100"; -16200 becomes -270
    // and prints as "-0430".
    const long offset = local.tm_gmtoff / 60;
    char text[96];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", days[local.tm_wday], local.tm_mday,
                  months[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                  offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return text;
}

// Everything after the last "@". Callers pass addresses that IsMailAddress has accepted.
std::string Domain(const std::string& address) { return address.substr(address.rfind('@') + 1); }

// A file name as a quoted MIME parameter: only what needs no escaping.
std::string SafeFileName(const std::string& name) {
    std::string safe;
    for (char c : name)
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_') ? c : '_';
    return safe;
}
}  // namespace

bool IsMailAddress(const std::string& address) {
    const size_t at = address.find('@');
    // Requires exactly one "@", not in the first place, and at most 254 characters in all. Because
    // at is above 0, the local part is never empty.
    if (at == 0 || at == std::string::npos || at != address.rfind('@') || address.size() > 254) return false;
    const std::string local = address.substr(0, at);
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string::npos) return false;
    for (char c : local)
        if (!IsAtext(c)) return false;
    return IsDomain(address.substr(at + 1));
}

std::string NewMessageId(const std::string& fromAddress) {
    std::random_device random;
    // Two 64-bit halves are each built from two random_device draws. They are written as 32 hex
    // digits, which contain no dot.
    const unsigned long long high = (static_cast<unsigned long long>(random()) << 32) | random();
    const unsigned long long low = (static_cast<unsigned long long>(random()) << 32) | random();
    const time_t now = ::time(nullptr);
    tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    // The first dot in the id is therefore the one before the UTC stamp, and ComposeMail cuts the
    // boundary there.
    return "<" + Hex(high, 16) + Hex(low, 16) + "." + stamp + "@" + Domain(fromAddress) + ">";
}

std::string ComposeMail(const MailContent& content, const std::string& messageId) {
    if (!IsMailAddress(content.fromAddress) || !IsMailAddress(content.to))
        throw std::invalid_argument("Een e-mail heeft een geldige afzender en ontvanger nodig");
    const std::string boundary = "zivo-" + messageId.substr(1, messageId.find('.') - 1);
    const std::string fileName = SafeFileName(content.attachment.fileName);
    // A display name goes through HeaderText. Only the checked address stands between the angle
    // brackets.
    const std::string from = content.fromName.empty() ? content.fromAddress
                                                      : HeaderText(content.fromName) + " <" + content.fromAddress + ">";
    std::string message;
    message.reserve(content.attachment.bytes.size() * 4 / 3 + content.text.size() * 2 + 2048);
    message += "Date: " + DateHeader() + kCrLf;
    message += "From: " + from + kCrLf;
    message += "To: " + content.to + kCrLf;
    message += "Subject: " + HeaderText(content.subject) + kCrLf;
    message += "Message-ID: " + messageId + kCrLf;
    message += std::string("MIME-Version: 1.0") + kCrLf;
    message += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"" + kCrLf + kCrLf;
    message += "--" + boundary + kCrLf;
    message += std::string("Content-Type: text/plain; charset=ISO-8859-1") + kCrLf;
    message += std::string("Content-Transfer-Encoding: quoted-printable") + kCrLf + kCrLf;
    message += QuotedPrintable(content.text);
    message += "--" + boundary + kCrLf;
    message += "Content-Type: " + content.attachment.contentType + "; name=\"" + fileName + "\"" + kCrLf;
    message += "Content-Disposition: attachment; filename=\"" + fileName + "\"" + kCrLf;
    message += std::string("Content-Transfer-Encoding: base64") + kCrLf + kCrLf;
    message += Base64Lines(content.attachment.bytes);
    message += "--" + boundary + "--" + kCrLf;
    return message;
}

std::string WithRecipient(const std::string& message, const std::string& address) {
    const size_t headersEnd = message.find("\r\n\r\n");
    // Searches backwards from the blank line that ends the headers, so a "To: " inside the body is
    // never matched.
    size_t line = message.rfind("\r\nTo: ", headersEnd);
    if (message.starts_with("To: "))
        line = 0;
    else if (line == std::string::npos)
        throw std::invalid_argument("De e-mail heeft geen geadresseerde");
    else
        line += 2;
    const size_t end = message.find(kCrLf, line);
    // Everything up to the To line and from its CR LF onwards is kept byte for byte.
    return message.substr(0, line) + "To: " + address + message.substr(end);
}
