// What a PDF file says, read by poppler's command-line tools: its text (as a person could
// copy it), its pages and its pictures.
#pragma once

#include <string>

// The text of every page in reading order (UTF-8), pages separated by a form feed.
std::string PdfText(const std::string& path);
// The number of pages, 0 when the file is no PDF.
int PdfPageCount(const std::string& path);
// The number of pictures drawn in it.
int PdfImageCount(const std::string& path);
