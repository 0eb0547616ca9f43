/*
 * Writes a SavedContent as text lines and reads it back. The first line is a fixed marker. Each
 * following line is a key, then tab-separated fields escaped by Escaped. Reading goes line by line
 * through Fields, Read and ReadText. Section-bound keys ("kolom", "rij", "totaal") attach to the
 * most recently read "sectie", so the writer's order (section heading, then its columns, rows and
 * totals) must be kept. Any line that does not parse rejects the whole file.
 */
#include "base/DocumentContent.h"

#include "base/Base64.h"
#include "base/Errors.h"
#include "base/TextFile.h"

#include <charconv>
#include <filesystem>
#include <vector>

namespace {
constexpr std::string_view kFirstLine = "ZIVOSales inhoud 1";
// A content file is small; anything far larger is not one of ours.
constexpr size_t kLargestContent = size_t{32} << 20;

// Tabs and line breaks inside a text would cut its line: they are written as \t, \r, \n.
std::string Escaped(const std::string& text) {
    // A backslash is escaped as well, so a literal "\t" in a text can be told apart from an
    // escaped tab.
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\n':
                escaped += "\\n";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// Gives none for a backslash at the very end or one followed by anything but \, t, r or n.
std::optional<std::string> Unescaped(std::string_view text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                plain += '\\';
                break;
            case 't':
                plain += '\t';
                break;
            case 'r':
                plain += '\r';
                break;
            case 'n':
                plain += '\n';
                break;
            default:
                return std::nullopt;
        }
    }
    return plain;
}

std::string Line(const std::string& key, const std::vector<std::string>& fields) {
    std::string line = key;
    // The key is written as it is: only the field values are escaped.
    for (const std::string& field : fields) line += "\t" + Escaped(field);
    return line;
}

// Example "rij\ta\tb" gives {"rij", "a", "b"}. A line always yields at least one field, so
// fields[0] exists in Read.
std::optional<std::vector<std::string>> Fields(std::string_view line) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        // On the last field, tab is npos and tab - start wraps to a huge count, so substr takes
        // the rest of the line.
        const std::optional<std::string> field = Unescaped(line.substr(start, tab - start));
        if (!field) return std::nullopt;
        fields.push_back(*field);
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// The whole text must be the number: "12x", "" and "+3" give none.
std::optional<int> Whole(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A line of one text: the key names where it goes.
bool ReadText(const std::string& key, const std::string& value, SavedContent& content) {
    Document& document = content.document;
    // Nullptr before the first "sectie", so a "totaal" there falls through and rejects the file.
    DocumentSection* section = document.sections.empty() ? nullptr : &document.sections.back();
    if (key == "soort") {
        content.kind = value;
    } else if (key == "winkel") {
        content.shop = value;
    } else if (key == "titel") {
        document.title = value;
    } else if (key == "briefhoofd") {
        document.letterhead.push_back(value);
    } else if (key == "kop") {
        document.headerLines.push_back(value);
    } else if (key == "voet") {
        document.footer = value;
    } else if (key == "sectie") {
        document.sections.push_back({value, {}, {}, {}});
    } else if (key == "totaal" && section) {
        section->totals.push_back(value);
    } else if (key == "handtekening") {
        // Base64Decode never fails; it stops at the first character outside the alphabet.
        content.signaturePng = Base64Decode(value);
    } else if (key == "opgeslagen") {
        const std::optional<LocalTime> saved = ParseDatabaseDateTime(value);
        if (!saved) return false;
        content.saved = *saved;
    } else {
        return false;
    }
    return true;
}

// Reads one line into the content; false when the line is not one of ours.
bool Read(const std::vector<std::string>& fields, SavedContent& content) {
    const std::string& key = fields[0];
    Document& document = content.document;
    DocumentSection* section = document.sections.empty() ? nullptr : &document.sections.back();
    // A row may have any number of cells, none included; cells beyond the columns are kept here
    // and cut only when drawn.
    if (key == "rij" && section) {
        section->rows.emplace_back(fields.begin() + 1, fields.end());
        return true;
    }
    // Exactly title, width and "L" or "R"; any other width or alignment rejects the file.
    if (key == "kolom" && fields.size() == 4 && section) {
        const std::optional<int> width = Whole(fields[2]);
        if (!width || (fields[3] != "L" && fields[3] != "R")) return false;
        section->columns.push_back({fields[1], *width, fields[3] == "R"});
        return true;
    }
    if (key == "ondertekening" && fields.size() == 4) {
        document.signature = DocumentSignature{fields[1], fields[2], fields[3]};
        return true;
    }
    // Every other key takes exactly one value field.
    return fields.size() == 2 && ReadText(key, fields[1], content);
}
}  // namespace

std::string ContentPathOf(const std::string& pdfPath) {
    // Only a lower-case ".pdf" after at least one character is replaced: "a.pdf" gives "a.inhoud",
    // while ".pdf" or "a.PDF" just get ".inhoud" appended.
    const bool pdf = pdfPath.size() > 4 && pdfPath.ends_with(".pdf");
    return (pdf ? pdfPath.substr(0, pdfPath.size() - 4) : pdfPath) + ".inhoud";
}

std::string SavedContentText(const SavedContent& content) {
    const Document& document = content.document;
    // This order lets ParseSavedContent attach each section's columns, rows and totals to the
    // heading written just before them.
    std::vector<std::string> lines{
        std::string(kFirstLine), Line("soort", {content.kind}), Line("winkel", {content.shop}),
        Line("opgeslagen", {FormatDatabaseDateTime(content.saved)}), Line("titel", {document.title})};
    for (const std::string& line : document.letterhead) lines.push_back(Line("briefhoofd", {line}));
    for (const std::string& line : document.headerLines) lines.push_back(Line("kop", {line}));
    for (const DocumentSection& section : document.sections) {
        lines.push_back(Line("sectie", {section.title}));
        for (const DocumentColumn& column : section.columns)
            lines.push_back(Line("kolom", {column.title, std::to_string(column.width), column.alignRight ? "R" : "L"}));
        for (const std::vector<std::string>& row : section.rows) lines.push_back(Line("rij", row));
        for (const std::string& total : section.totals) lines.push_back(Line("totaal", {total}));
    }
    if (document.signature) {
        const DocumentSignature& signature = *document.signature;
        lines.push_back(Line("ondertekening", {signature.caption, signature.nameLine, signature.unsignedText}));
    }
    // With no signature the line is left out, and reading then keeps signaturePng empty.
    if (!content.signaturePng.empty()) lines.push_back(Line("handtekening", {Base64Encode(content.signaturePng)}));
    lines.push_back(Line("voet", {document.footer}));
    return JoinLines(lines);
}

std::optional<SavedContent> ParseSavedContent(std::string_view text) {
    const std::vector<std::string_view> lines = TextLines(text);
    // Without the marker as the first line, the text is not one of ours.
    if (lines.empty() || lines.front() != kFirstLine) return std::nullopt;
    SavedContent content;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::optional<std::vector<std::string>> fields = Fields(lines[i]);
        if (!fields || !Read(*fields, content)) return std::nullopt;
    }
    return content;
}

void WriteSavedContent(const std::string& pdfPath, const SavedContent& content) {
    WriteFileBytes(ContentPathOf(pdfPath), SavedContentText(content));
}

std::optional<SavedContent> ReadSavedContent(const std::string& pdfPath) {
    const std::string path = ContentPathOf(pdfPath);
    if (!FileExists(path)) return std::nullopt;
    std::error_code error;
    // 32 MiB is 33554432 bytes. When the size cannot be read, error is set and the file is refused
    // as well.
    if (std::filesystem::file_size(path, error) > kLargestContent || error) return std::nullopt;
    try {
        // A read failure after the checks still gives none instead of an exception.
        return ParseSavedContent(ReadFileBytes(path));
    } catch (const FileError&) {
        return std::nullopt;
    }
}
