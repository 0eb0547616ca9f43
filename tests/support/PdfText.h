// What a PDF file says, read by poppler's command-line tools: its text (as a person could
// copy it), its pages and its pictures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The text of every page in reading order (UTF-8), pages separated by a form feed.
std::string PdfText(const std::string& path);
// The text as laid out on the page (Latin-1), one line per printed line (a table row stays
// one line), blanks between words made single.
std::vector<std::string> PdfLayoutLines(const std::string& path);
// Whether one of the lines holds the text; when none does, says what the lines were.
::testing::AssertionResult HasLine(const std::vector<std::string>& lines, const std::string& wanted);
// The number of pages, 0 when the file is no PDF.
int PdfPageCount(const std::string& path);
// The number of pictures drawn in it.
int PdfImageCount(const std::string& path);

struct PdfPageSize {
    double width = 0;  // in points
    double height = 0;
};
// Each page's size, in order.
std::vector<PdfPageSize> PdfPageSizes(const std::string& path);
// The size in points of the smallest text on any page, read from the height of each word's
// box: the face every document is set in (DejaVu Sans) is 1.164 of its size high.
double PdfSmallestFontSize(const std::string& path);
