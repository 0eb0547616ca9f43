// A file replacement cut off by a crash: what a power cut or a killed program leaves in
// the folder, made for real rather than imitated by name.
#pragma once

#include <string>

// Replaces the file with the bytes (more than 4 of them) in a child process that dies
// while it writes them; returns the name of the temporary file it left beside the file,
// or "" when it left none. The file at path stays as it was.
std::string CrashWhileReplacing(const std::string& path, const std::string& bytes);
