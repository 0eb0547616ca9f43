// Builds the information document around the raw data lines.
#include "webshop-sim/info_document.h"

#include <vector>

namespace webshopsim {
namespace {

// Splits text into lines at LF, dropping a CR before it; a final line break
// does not start another line.
std::vector<std::string_view> DataLines(std::string_view data) {
    std::vector<std::string_view> lines;
    while (!data.empty()) {
        const auto end = data.find('\n');
        std::string_view line = data.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    }
    return lines;
}

// The document's name attribute for the two types the van asks for.
std::string_view DocumentName(int type) { return type == 7 ? "klantlijst" : "busvoorraad"; }

}  // namespace

std::string WrapInfoDocument(int type, std::string_view data) {
    const std::vector<std::string_view> lines = DataLines(data);
    std::string document =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
        "<info>\r\n"
        "<document type=\"" +
        std::to_string(type) + "\" name=\"" + std::string(DocumentName(type)) +
        "\">\r\n"
        "<data><![CDATA[";
    if (!lines.empty()) document += lines.front();
    document += "\r\n";
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) document += std::string(lines[i]) + "\r\n";
    if (lines.size() > 1) document += lines.back();
    document += "]]></data>\r\n</document>\r\n</info>\r\n";
    return document;
}

}  // namespace webshopsim
