// The extraction of the data from the web shop's information document.
#include "FuzzCheck.h"
#include "base/TextFile.h"
#include "exchange/InfoDocument.h"

#include <string>
#include <vector>

namespace {
// The extraction read the plain way, searching each piece of a line anew. Slow on a line
// full of "]]", so only small inputs are compared with it.
DocumentData PlainExtraction(std::string_view body) {
    std::string stored(body);
    stored += '\0';
    const std::vector<std::string_view> lines = TextLines(stored);
    size_t next = 0;
    auto readLine = [&]() { return next < lines.size() ? lines[next++] : std::string_view(); };
    auto holds = [](std::string_view line, std::string_view piece) {
        return line.find(piece) != std::string_view::npos;
    };
    DocumentData result;
    bool writing = false;
    std::string_view line = readLine();
    while (next < lines.size()) {
        if (holds(line, "<document ")) {
            result.outcome = DocumentData::Outcome::Complete;
            result.text.clear();
            writing = true;
            line = readLine();
        }
        if (holds(line, "[CDATA[")) {
            if (writing) result.text += std::string(line.substr(line.find("[CDATA[") + 7)) + "\r\n";
            line = readLine();
        }
        if (holds(line, "]]")) {
            if (writing) result.text += std::string(line.substr(0, line.find("]]"))) + "\r\n";
            writing = false;
            line = line.substr(line.find("]]") + 2);
            continue;
        }
        if (writing) result.text += std::string(line) + "\r\n";
        line = readLine();
    }
    if (writing) result.outcome = DocumentData::Outcome::Unterminated;
    return result;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body = InputText(data, size);
    const DocumentData extracted = ExtractDocumentData(body);

    if (extracted.outcome == DocumentData::Outcome::NoDocument) FUZZ_CHECK(extracted.text.empty());
    // The data are lines of the input, each ended by CR LF.
    if (extracted.outcome == DocumentData::Outcome::Complete) {
        FUZZ_CHECK(extracted.text.empty() || extracted.text.ends_with("\r\n"));
        for (std::string_view rest = extracted.text; !rest.empty();) {
            const size_t end = rest.find("\r\n");
            FUZZ_CHECK(body.find(rest.substr(0, end)) != std::string_view::npos);
            rest.remove_prefix(end + 2);
        }
    }

    if (size <= 16384) {
        const DocumentData plain = PlainExtraction(body);
        FUZZ_CHECK(extracted.outcome == plain.outcome);
        FUZZ_CHECK(extracted.text == plain.text);
    }
    return 0;
}
