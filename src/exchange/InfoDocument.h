// The information document in which the web shop wraps the customer list and the van
// stock. A line holding "<document " starts a document; its data start after "[CDATA["
// on the next line and end before the "]]" of the first line that holds one.
#pragma once

#include <string>
#include <string_view>

struct DocumentData {
    enum class Outcome {
        NoDocument,    // no line holds "<document "
        Complete,      // text holds the data of the last document
        Unterminated,  // the last document's data never end: the answer is incomplete
    };
    Outcome outcome = Outcome::NoDocument;
    // The data lines of the last document, each ended by CR LF.
    std::string text;
};

// Reads the answer line by line with a zero byte appended, as the download stores it.
// The last line is never looked at: with a final line break it is that zero byte.
DocumentData ExtractDocumentData(std::string_view body);
