// The error kinds the core throws. The general error handler shows what() as it is:
// a database error carries the server's message, a file error the system's text.
#pragma once

#include <stdexcept>
#include <string>

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A FileError naming the path and the text of the current errno.
[[noreturn]] void ThrowFileError(const std::string& action, const std::string& path);
