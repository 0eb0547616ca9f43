/*
 * Tests the content saved beside a PDF. SavedContentText writes a SavedContent as text, and
 * ParseSavedContent reads it back or gives nothing. WriteSavedContent and ReadSavedContent keep
 * that text in the file that ContentPathOf derives from the PDF's path. Awkward fills every field
 * with characters a line-based format could misread, so an exact round trip proves the escaping.
 * Any text that is not such a file must parse as no content.
 */
#include "base/DocumentContent.h"
#include "base/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array and not a literal.
std::string Scratch() {
    char pattern[] = "/tmp/zivo-content-XXXXXX";
    return ::mkdtemp(pattern);
}

// Texts that would break a line-based file: tabs, line breaks, backslashes, Latin-1,
// empty cells and rows, a picture with every byte.
SavedContent Awkward() {
    SavedContent content;
    content.kind = "Pakbon";
    content.shop = "325 Caf\xe9 \"De Hoek\"";
    content.saved = LocalTime{2024, 3, 5, 14, 5, 9};
    Document& document = content.document;
    document.title = "Pakbon";
    document.letterhead = {"Groothandel Z\xe9ro", "Kade 1\\2"};
    document.headerLines = {"Klant 325", "", "regel met\ttab", "twee\r\nregels"};
    document.sections.push_back({"Geleverd",
                                 {{"Aantal", 2, true}, {"Omschrijving", 9}},
                                 {{"3", "Thee\\n groen"}, {}, {"", ""}},
                                 {"Totaal 3 stuks"}});
    // A section with nothing in it must also come back as a section.
    document.sections.push_back({"Leeg", {}, {}, {}});
    document.signature = DocumentSignature{"Voor ontvangst getekend", "Naam: P. de Vries", "Niet getekend"};
    document.footer = "Bestellingen 12, 13";
    // All 256 byte values, so the picture cannot rely on being text.
    for (int byte = 0; byte < 256; ++byte) content.signaturePng += char(byte);
    return content;
}
}  // namespace

TEST(DocumentContentTest, WhatIsWrittenReadsBackTheSame) {
    const SavedContent content = Awkward();
    const std::optional<SavedContent> back = ParseSavedContent(SavedContentText(content));
    ASSERT_TRUE(back);
    // Writing the parsed content again must give the same text, which covers every field at once;
    // the checks below name a few of them directly.
    EXPECT_EQ(SavedContentText(*back), SavedContentText(content));
    EXPECT_EQ(back->document.sections.front().rows, content.document.sections.front().rows);
    EXPECT_EQ(back->document.headerLines, content.document.headerLines);
    EXPECT_EQ(back->signaturePng, content.signaturePng);
    EXPECT_EQ(back->shop, content.shop);
    EXPECT_EQ(FormatDatabaseDateTime(back->saved), "2024-03-05 14:05:09");
    EXPECT_EQ(back->document.signature->nameLine, "Naam: P. de Vries");
}

// A file that is not ours, or damaged, is no content: the document is then its PDF.
TEST(DocumentContentTest, AnythingElseIsNoContent) {
    const std::string good = SavedContentText(Awkward());
    // Each text is wrong in one way: empty, a PDF, a good file without its first line, a good file
    // with one more line that is unknown or holds a column, escape or date the parser does not
    // accept, and a bare header followed by a lone row.
    for (const std::string& text :
         {std::string(), std::string("%PDF-1.4"), good.substr(good.find('\n') + 1), good + "onbekend\twaarde\r\n",
          good + "kolom\tAantal\tbreed\tR\r\n", good + "titel\tmet een \\q\r\n", good + "opgeslagen\tgisteren\r\n",
          std::string("ZIVOSales inhoud 1\r\nrij\t1\r\n")}) {
        EXPECT_FALSE(ParseSavedContent(text)) << text.substr(0, 80);
    }
}

TEST(DocumentContentTest, TheContentLiesBesideItsPdf) {
    const std::string folder = Scratch();
    const std::string pdf = folder + "/Pakbon325-12.pdf";
    // The content file swaps the .pdf extension for .inhoud in the same folder.
    EXPECT_EQ(ContentPathOf(pdf), folder + "/Pakbon325-12.inhoud");
    EXPECT_FALSE(ReadSavedContent(pdf)) << "no content yet";
    WriteSavedContent(pdf, Awkward());
    ASSERT_TRUE(ReadSavedContent(pdf));
    EXPECT_EQ(ReadSavedContent(pdf)->document.footer, "Bestellingen 12, 13");
    // A damaged content file reads as nothing rather than as an error.
    WriteFileBytes(ContentPathOf(pdf), "kapot");
    EXPECT_FALSE(ReadSavedContent(pdf));
    std::filesystem::remove_all(folder);
}
