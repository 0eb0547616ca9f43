// Reading the user and password out of an HTTP basic Authorization header.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace webshopsim {

// The user and password a request authenticated with.
struct Credentials {
    std::string user;
    std::string password;

    bool operator==(const Credentials&) const = default;
};

// The credentials of a "Basic <base64 of user:password>" header value, or
// nothing when the value is missing, of another scheme or not valid base64.
std::optional<Credentials> ParseBasicAuthorization(std::string_view header);

}  // namespace webshopsim
