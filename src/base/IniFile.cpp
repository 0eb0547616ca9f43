/*
 * Keeps an INI file as its lines in memory and changes only the line of a written key, so Save
 * writes every other line back as it was. Find is the one scan that Read and Write share. It
 * locates the first section with the given name and the first matching key in it, and also where a
 * new key would go. Write changes memory only: Save has to follow for the change to reach the
 * file.
 */
#include "base/IniFile.h"

#include "base/TextFile.h"
#include "base/WholeNumber.h"

#include <strings.h>

namespace {
std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    // Equal sizes first, then an ASCII case-insensitive comparison: "Database" matches "DATABASE".
    return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<std::string> SectionOf(const std::string& line) {
    std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return std::nullopt;
    // "[]" gives an empty name, and blanks inside the brackets are trimmed.
    return Trim(trimmed.substr(1, trimmed.size() - 2));
}

std::optional<std::string> KeyOf(const std::string& line) {
    // The key ends at the first "=": in "a=b=c" the key is "a" and the value "b=c".
    size_t equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    return Trim(line.substr(0, equals));
}

bool IsQuoted(const std::string& text) { return text.size() >= 2 && text.front() == '"' && text.back() == '"'; }

// As the classic profile functions do, one pair of surrounding double quotes is taken off.
std::string Unquote(const std::string& text) { return IsQuoted(text) ? text.substr(1, text.size() - 2) : text; }

// Quotes a value that reading would otherwise change: outer blanks or outer quotes.
std::string Quote(const std::string& value) {
    // Example: " x" is written as "\" x\"", and a value already in quotes gets a second pair,
    // which Unquote takes off again on reading.
    bool outerBlank = !value.empty() && (Trim(value).size() != value.size());
    return (outerBlank || IsQuoted(value)) ? "\"" + value + "\"" : value;
}

std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    for (std::string_view line : TextLines(text)) lines.emplace_back(line);
    return lines;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
    if (!FileExists(path_)) return;
    try {
        lines_ = LinesOf(ReadFileBytes(path_));
    } catch (const std::exception&) {
        lines_.clear();
    }
}

IniFile::IniFile(std::string path, std::string_view text) : path_(std::move(path)), lines_(LinesOf(text)) {}

IniFile::KeyLine IniFile::Find(const std::string& section, const std::string& key) const {
    bool inSection = false;
    // sectionEnd starts at the end of the file and is moved once the section is found.
    KeyLine found{lines_.size(), std::nullopt};
    bool sectionSeen = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (auto name = SectionOf(lines_[i])) {
            // The scan stops at the next section header, so a later section with the same name is
            // never searched.
            if (inSection) return found;  // only the first matching section counts
            inSection = SameName(*name, section);
            if (inSection) {
                sectionSeen = true;
                found.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection) continue;
        // Only non-blank lines move sectionEnd. In "[a]", "x=1", "", "[b]", the end is index 2, so
        // a new key goes before the blank line.
        if (!Trim(lines_[i]).empty()) found.sectionEnd = i + 1;
        auto lineKey = KeyOf(lines_[i]);
        if (!found.keyLine && lineKey && SameName(*lineKey, key)) found.keyLine = i;
    }
    if (!sectionSeen) found.sectionEnd = lines_.size();
    return found;
}

std::optional<std::string> IniFile::Read(const std::string& section, const std::string& key) const {
    KeyLine found = Find(section, key);
    if (!found.keyLine) return std::nullopt;
    const std::string& line = lines_[*found.keyLine];
    // The value is everything after the first "=", trimmed, with one surrounding pair of quotes
    // taken off.
    return Unquote(Trim(line.substr(line.find('=') + 1)));
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& fallback) const {
    return Read(section, key).value_or(fallback);
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
    auto text = Read(section, key);
    // An empty value gives the fallback as well.
    if (!text || text->empty()) return fallback;
    return WholeNumber(*text).value_or(fallback);
}

void IniFile::Write(const std::string& section, const std::string& key, const std::string& value) {
    std::string line = key + "=" + Quote(value);
    bool sectionExists = false;
    for (const auto& existing : lines_) {
        auto name = SectionOf(existing);
        if (name && SameName(*name, section)) sectionExists = true;
    }
    if (!sectionExists) {
        // A new section is appended at the end without a blank line before it.
        lines_.push_back("[" + section + "]");
        lines_.push_back(line);
        return;
    }
    KeyLine found = Find(section, key);
    if (found.keyLine) {
        lines_[*found.keyLine] = line;
    } else {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(found.sectionEnd), line);
    }
}

std::string IniFile::Text() const { return JoinLines(lines_); }

// The profile may hold the database's connection values, so it is written readable by its owner
// only.
void IniFile::Save() const { WriteFileBytes(path_, Text(), /*ownerOnly=*/true); }
