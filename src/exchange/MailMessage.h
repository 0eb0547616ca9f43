// A mail as it is stored in the outbox and sent byte for byte: headers with a Message-ID
// fixed when it is made, a plain Latin-1 text and one attachment, in MIME form with CR LF
// lines. Addresses are checked here, so that nothing typed can add a header.
#pragma once

#include <string>

// local@domain, with a dot inside the domain; no blanks, no line breaks, no characters
// that would end or add an address in a header.
bool IsMailAddress(const std::string& address);

struct MailAttachment {
    std::string fileName;  // as the receiver sees it
    std::string contentType;
    std::string bytes;
};

struct MailContent {
    std::string fromAddress;
    std::string fromName;  // may be empty
    std::string to;
    std::string subject;
    std::string text;  // Latin-1, lines ended by "\n" or CR LF
    MailAttachment attachment;
};

// "<random.yyyymmddhhmmss@domain of the sender>", unique for every call.
std::string NewMessageId(const std::string& fromAddress);

// The whole message, dated now. REQUIRES: IsMailAddress of both addresses.
std::string ComposeMail(const MailContent& content, const std::string& messageId);

// The message with its "To:" header set to the address (the rest byte for byte).
std::string WithRecipient(const std::string& message, const std::string& address);
