// Writing a file so that a crash leaves either the old file or the new one, never a part:
// the bytes go to a temporary name in the same folder, are flushed, and the temporary
// file is renamed over the old one.
#pragma once

#include <string>

// Replaces (or creates) the file with the given bytes; throws FileError on failure, when
// the old file, if any, is still there and the temporary file is gone.
void ReplaceFileBytes(const std::string& path, const std::string& bytes);
