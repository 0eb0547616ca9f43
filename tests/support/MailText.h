// Reading back a mail a test's mail server took: a header's value and the attachment's
// bytes.
#pragma once

#include <string>

// The value of the first header line of that name; "" when there is none.
std::string MailHeader(const std::string& message, const std::string& name);
// The bytes of the (one) base64 part.
std::string MailAttachment64(const std::string& message);
