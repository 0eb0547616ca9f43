/*
 * Throws a FileError whose text is the action, the path and the system's message for the current
 * errno.
 */
#include "base/Errors.h"

#include <cerrno>
#include <cstring>

void ThrowFileError(const std::string& action, const std::string& path) {
    throw FileError(action + " " + path + ": " + std::strerror(errno));
}
