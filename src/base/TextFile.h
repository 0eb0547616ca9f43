// Small file-system helpers for the 8-bit text files the system writes (CR LF lines).
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kLineEnd = "\r\n";

// Joins the lines, each ended by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// The lines of a text as a text-file reader gives them: cut at LF, a CR before the LF
// dropped; a final line break does not start another line. The views point into text.
std::vector<std::string_view> TextLines(std::string_view text);

// Replaces the file with the given bytes; throws FileError on failure.
// ownerOnly creates the file readable and writable by its owner alone (it holds a secret).
void WriteFileBytes(const std::string& path, const std::string& bytes, bool ownerOnly = false);

// Appends the bytes to the file, creating it when missing; throws FileError on failure.
void AppendFileBytes(const std::string& path, const std::string& bytes);

// The whole file, or throws FileError.
std::string ReadFileBytes(const std::string& path);

bool FileExists(const std::string& path);

// Creates the folder and any missing parents; false when it cannot be made.
bool ForceDirectories(const std::string& path);
