// The van's way of reading what the web shop sends (order answers, information
// documents, article and customer lines), for checking the web shop peer.
#pragma once

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vanreaders {

// Text lines as a text reader gives them: split at LF, a CR before it dropped.
inline std::vector<std::string> TextLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// The head of text up to the first separator, the text itself when none.
inline std::string Head(std::string_view text, std::string_view separator) {
    return std::string(text.substr(0, text.find(separator)));
}

// What follows the first separator, empty when none.
inline std::string Tail(std::string_view text, std::string_view separator) {
    const auto at = text.find(separator);
    return at == std::string_view::npos ? std::string() : std::string(text.substr(at + separator.size()));
}

// An order line as the van holds it.
struct VanLine {
    int apn;
    int quantity;
};

// The van's answer check: each "<sku>" line names a product (leading zeros
// removed) whose quantity, sign ignored, stands three lines further down.
// Returns "quantity <apn>", "extra <sku>" and "missing <apn>" findings.
inline std::vector<std::string> AnswerFindings(const std::string& answer, const std::vector<VanLine>& order) {
    const std::vector<std::string> lines = TextLines(answer);
    std::vector<std::string> findings;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("<sku>") == std::string::npos) continue;
        std::string sku = Head(Tail(lines[i], "sku>"), "</sku");
        sku.erase(0, sku.find_first_not_of('0') == std::string::npos ? sku.size() : sku.find_first_not_of('0'));
        const std::string quantityLine = i + 3 < lines.size() ? lines[i + 3] : "";
        const int quantity = std::abs(std::atoi(Head(Tail(quantityLine, "quantity>"), "</quantity").c_str()));
        const VanLine* match = nullptr;
        for (const VanLine& line : order) {
            if (!match && !sku.empty() && std::to_string(line.apn) == sku) match = &line;
        }
        if (!match)
            findings.push_back("extra " + sku);
        else if (match->quantity != quantity)
            findings.push_back("quantity " + sku);
        seen.insert(sku);
    }
    for (const VanLine& line : order) {
        if (!seen.contains(std::to_string(line.apn))) findings.push_back("missing " + std::to_string(line.apn));
    }
    return findings;
}

// The van's extraction of an information document: with a zero byte appended,
// the data lines of the last "<document " element's CDATA section.
inline std::optional<std::vector<std::string>> ExtractDocument(const std::string& body) {
    const std::vector<std::string> lines = TextLines(body + '\0');
    std::size_t next = 0;
    const auto readLine = [&] { return next < lines.size() ? lines[next++] : std::string(); };
    std::optional<std::vector<std::string>> output;
    bool writing = false;
    std::string line = readLine();
    while (next < lines.size()) {
        if (line.find("<document ") != std::string::npos) {
            output.emplace();
            writing = true;
            line = readLine();
        }
        if (line.find("[CDATA[") != std::string::npos) {
            if (writing) output->push_back(Tail(line, "[CDATA["));
            line = readLine();
        }
        if (line.find("]]") != std::string::npos) {
            if (writing) output->push_back(Head(line, "]]"));
            writing = false;
            line = Tail(line, "]]");
            continue;
        }
        if (writing) output->push_back(line);
        line = readLine();
    }
    return output;
}

// The sixteen fields of an article list line: fields 1 to 11 end at ";",
// field 12 at the next ";\"", the quoted field 13 at the next "\";", then
// fields 14 and 15 at ";" and field 16 at ";" or the end of the line.
inline std::vector<std::string> ArticleFields(std::string rest) {
    std::vector<std::string> fields;
    const auto cut = [&](std::string_view separator) {
        fields.push_back(Head(rest, separator));
        rest = Tail(rest, separator);
    };
    for (int i = 1; i <= 11; ++i) cut(";");
    cut(";\"");
    cut("\";");
    cut(";");
    cut(";");
    cut(";");
    return fields;
}

// The values of a customer line after "" became ': numbers and NULL bare,
// texts in single or double quotes with the quote doubled inside. Nothing
// when the line is not such a list.
inline std::optional<std::vector<std::optional<std::string>>> CustomerValues(std::string line) {
    for (std::size_t at = line.find("\"\""); at != std::string::npos; at = line.find("\"\"", at + 1)) {
        line.replace(at, 2, "'");
    }
    std::vector<std::optional<std::string>> values;
    std::size_t i = 0;
    while (true) {
        if (i < line.size() && (line[i] == '\'' || line[i] == '"')) {
            const char quote = line[i++];
            std::string text;
            while (true) {
                if (i >= line.size()) return std::nullopt;
                if (line[i] == quote && i + 1 < line.size() && line[i + 1] == quote) {
                    text += quote;
                    i += 2;
                } else if (line[i] == quote) {
                    ++i;
                    break;
                } else {
                    text += line[i++];
                }
            }
            values.emplace_back(text);
        } else {
            const std::string bare = line.substr(i, line.find(',', i) - i);
            i += bare.size();
            if (bare == "NULL")
                values.emplace_back(std::nullopt);
            else
                values.emplace_back(bare);
        }
        if (i == line.size()) return values;
        if (line[i] != ',') return std::nullopt;
        ++i;
    }
}

}  // namespace vanreaders
