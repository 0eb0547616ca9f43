// A small INI profile reader and writer. Section and key names match without regard to
// case; values are 8-bit bytes kept as they are. Writing a key keeps every other
// section, key and line of the file as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
public:
    // Reads the file; a missing or unreadable file reads as empty.
    explicit IniFile(std::string path);
    // Takes the text as the file's content, as if read from path.
    IniFile(std::string path, std::string_view text);

    // The value of the first matching key in the first matching section.
    std::optional<std::string> Read(const std::string& section, const std::string& key) const;
    std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;
    // A value that is not a whole 32-bit number gives the fallback.
    int ReadInteger(const std::string& section, const std::string& key, int fallback) const;

    // Sets the key in memory: replaces its line, or adds it at the end of its section,
    // or adds the section at the end of the file.
    void Write(const std::string& section, const std::string& key, const std::string& value);

    // The lines as Save writes them, each ended by CR LF.
    std::string Text() const;
    // Writes the lines back, CR LF ended, readable and writable by the owner only.
    void Save() const;

private:
    struct KeyLine {
        size_t sectionEnd;              // index after the section's last line
        std::optional<size_t> keyLine;  // index of the key's line, when present
    };
    KeyLine Find(const std::string& section, const std::string& key) const;

    std::string path_;
    std::vector<std::string> lines_;
};
