/*
 * Tests that turn a Document into a PDF and into preview images, and the atomic file save beneath
 * them. ReportOfRows builds a sample document whose first table can be made long enough to run
 * over pages. The tests read the saved PDF back through PdfText, PdfPageCount and PdfImageCount
 * and check its text, its page count, its images and the preview sizes. The last test writes
 * directly with SaveFileAtomically, both into an existing folder and into a missing one.
 */
#include "base/Errors.h"
#include "base/TextFile.h"
#include "support/PdfText.h"
#include "support/TestDatabase.h"
#include "ui/DocumentPdf.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Two tables, the first long enough to run over a page, with Latin-1 text.
Document ReportOfRows(int rows) {
    Document document;
    document.title = "Dagrapport";
    // \xe9 is a Latin-1 é. The text read back from the PDF is UTF-8, so the expectations below
    // write it as \xc3\xa9.
    document.letterhead = {"Groothandel Z\xe9ro", "Kade 1, 1011 AB Amsterdam"};
    document.headerLines = {"Medewerker 7", "filiaal 12"};
    DocumentSection first{"Geleverd", {{"Aantal", 1, true}, {"Artikel", 1, true}, {"Omschrijving", 4}}, {}, {}};
    for (int i = 1; i <= rows; ++i)
        first.rows.push_back({std::to_string(i), "47" + std::to_string(i), "Caf\xe9 nr " + std::to_string(i)});
    first.totals = {"Totaal " + std::to_string(rows) + " regels"};
    DocumentSection second{
        "Retour", {{"Aantal", 1, true}, {"Omschrijving", 5}}, {{"2", "Thee groen"}}, {"Totaal 2 stuks"}};
    document.sections = {first, second};
    document.signature = DocumentSignature{"Voor ontvangst getekend", "Naam: Jansen", "Niet getekend"};
    document.footer = "Bestellingen 12, 13";
    return document;
}

QImage Scribble() {
    QImage image(300, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawLine(10, 90, 290, 10);
    return image;
}

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // Searching on from at + 1 also counts overlapping matches.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}
}  // namespace

TEST(DocumentPdfTest, EveryTextOfTheDocumentIsRealTextAndLongTablesRunOverPages) {
    ScratchFolder folder;
    const std::string path = folder.File("rapport.pdf");
    SaveDocumentPdf(path, ReportOfRows(90));

    const std::string text = PdfText(path);
    // "Caf\xc3\xa9 nr 1\n" carries its line end so that rows 10 to 19 and 90 cannot satisfy the
    // check for row 1.
    for (const char* part :
         {"Dagrapport", "Groothandel Z\xc3\xa9ro", "Kade 1, 1011 AB Amsterdam", "Medewerker 7", "filiaal 12",
          "Geleverd", "Caf\xc3\xa9 nr 1\n", "Caf\xc3\xa9 nr 90", "Totaal 90 regels", "Retour", "Thee groen",
          "Totaal 2 stuks", "Voor ontvangst getekend", "Naam: Jansen", "Niet getekend", "Bestellingen 12, 13"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    const int pages = PdfPageCount(path);
    // With 90 rows the first table must run over at least one page break.
    EXPECT_GE(pages, 2);
    // The column titles come back on every page the long table runs over; the footer and
    // "page/pages" stand on every page.
    EXPECT_EQ(Occurrences(text, "Omschrijving"), pages + 1);
    EXPECT_EQ(Occurrences(text, "Bestellingen 12, 13"), pages);
    // For example, with 2 pages the last page must show "2/2".
    EXPECT_NE(text.find(std::to_string(pages) + "/" + std::to_string(pages)), std::string::npos);
    // Without a signature image the PDF holds no images at all, so every word counted above is
    // real text.
    EXPECT_EQ(PdfImageCount(path), 0);
}

TEST(DocumentPdfTest, ASignatureIsDrawnInPlaceOfTheUnsignedText) {
    ScratchFolder folder;
    const std::string path = folder.File("getekend.pdf");
    // The scribble takes the place of the "Niet getekend" line, while the name line stays.
    SaveDocumentPdf(path, ReportOfRows(3), Scribble());

    const std::string text = PdfText(path);
    EXPECT_EQ(text.find("Niet getekend"), std::string::npos);
    EXPECT_NE(text.find("Naam: Jansen"), std::string::npos);
    EXPECT_EQ(PdfImageCount(path), 1);
    // With 3 rows the whole document fits on a single page.
    EXPECT_EQ(PdfPageCount(path), 1);
}

TEST(DocumentPdfTest, ThePreviewHasThePagesOfThePdfInA4Proportions) {
    ScratchFolder folder;
    const Document document = ReportOfRows(90);
    SaveDocumentPdf(folder.File("rapport.pdf"), document);

    // A 420-pixel width gives 420 × 297 / 210 = 594 pixels high, the A4 ratio. An empty QImage
    // means the preview has no signature.
    const std::vector<QImage> pages = DocumentPages(document, QImage(), 420);
    ASSERT_EQ(int(pages.size()), PdfPageCount(folder.File("rapport.pdf")));
    EXPECT_EQ(pages.front().width(), 420);
    EXPECT_EQ(pages.front().height(), 594);
}

TEST(DocumentPdfTest, SavingReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    ScratchFolder folder;
    const std::string path = folder.File("note.pdf");
    WriteFileBytes(path, "old");
    SaveFileAtomically(path, QByteArray("new contents"));
    EXPECT_EQ(ReadFileBytes(path), "new contents");
    // Exactly one entry is left in the folder, so no temporary file remains beside the saved one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    const std::string missing = folder.File("no-such-folder/note.pdf");
    try {
        SaveFileAtomically(missing, QByteArray("x"));
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const FileError& error) {
        // The error must name the path it failed on.
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
}
