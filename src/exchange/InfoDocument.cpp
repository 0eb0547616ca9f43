#include "exchange/InfoDocument.h"

#include "base/TextFile.h"

#include <array>
#include <vector>

namespace {
enum Marker { kDocument, kCdataOpen, kCdataClose, kMarkers };
constexpr std::array<std::string_view, kMarkers> kMarkerText = {"<document ", "[CDATA[", "]]"};

// The part of a line still to be read. A line full of "]]" is read piece by piece; each
// marker is looked for only beyond where it was found before, so however many pieces a
// line gives, it is walked once.
class LineRest {
public:
    explicit LineRest(std::string_view line = {}) : line_(line) { found_.fill(kUnsearched); }

    bool Holds(Marker marker) { return Find(marker) != std::string_view::npos; }
    // The rest up to the marker's first occurrence in it; the marker must be there.
    std::string_view Before(Marker marker) { return line_.substr(start_, Find(marker) - start_); }
    // The rest after the marker's first occurrence in it; the marker must be there.
    std::string_view After(Marker marker) { return line_.substr(Find(marker) + kMarkerText[marker].size()); }
    // Drops the rest up to and including the marker's first occurrence in it.
    void SkipPast(Marker marker) { start_ = Find(marker) + kMarkerText[marker].size(); }
    std::string_view Text() const { return line_.substr(start_); }

private:
    static constexpr size_t kUnsearched = std::string_view::npos - 1;

    size_t Find(Marker marker) {
        size_t& at = found_[marker];
        if (at == kUnsearched || (at != std::string_view::npos && at < start_))
            at = line_.find(kMarkerText[marker], start_);
        return at;
    }

    std::string_view line_;
    size_t start_ = 0;
    std::array<size_t, kMarkers> found_{};
};
}  // namespace

DocumentData ExtractDocumentData(std::string_view body) {
    std::string stored(body);
    stored += '\0';
    const std::vector<std::string_view> lines = TextLines(stored);
    size_t next = 0;
    auto readLine = [&]() { return LineRest(next < lines.size() ? lines[next++] : std::string_view()); };
    auto addLine = [](std::string& text, std::string_view line) {
        text += line;
        text += kLineEnd;
    };

    DocumentData result;
    bool writing = false;
    LineRest line = readLine();
    while (next < lines.size()) {
        if (line.Holds(kDocument)) {
            result.outcome = DocumentData::Outcome::Complete;
            result.text.clear();
            writing = true;
            line = readLine();
        }
        if (line.Holds(kCdataOpen)) {
            if (writing) addLine(result.text, line.After(kCdataOpen));
            line = readLine();
        }
        if (line.Holds(kCdataClose)) {
            if (writing) addLine(result.text, line.Before(kCdataClose));
            writing = false;
            line.SkipPast(kCdataClose);
            continue;
        }
        if (writing) addLine(result.text, line.Text());
        line = readLine();
    }
    if (writing) result.outcome = DocumentData::Outcome::Unterminated;
    return result;
}
