/*
 * Tests that PrintDocument sends day-close, load-check and delivery-note documents to a test print
 * queue and lays each one out for that queue's paper. The fixture copies the global Settings and
 * restores them after each test, and it sets the letterhead and the automatic paper choice. Print
 * adds a fresh queue with the given paper, makes it the printer and prints. It then waits for the
 * queue's output file and reads back its laid-out lines, page sizes and smallest font size. The
 * last test checks the messages given for a stopped queue and for a missing print service.
 */
#include "backoffice/DeliveryNote.h"
#include "base/TextFile.h"
#include "context/Settings.h"
#include "counting/DayCloseReport.h"
#include "counting/LoadCheckReport.h"
#include "support/PdfText.h"
#include "support/SampleDocuments.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/qt/Scribble.h"
#include "ui/DocumentPdf.h"

#include <gtest/gtest.h>

namespace {
// A day close with each of its tables filled.
Document DayClose() {
    Document document;
    document.title = "Dagafsluiting 05-03-2024";
    document.headerLines = {"Filiaal 12, medewerker 7", "Opgemaakt op 05-03-2024 17:02"};
    DifferenceList differences;
    differences.lines = {{{4711, "Pindakaas 350g", 5, 3}, DifferenceKind::Short}};
    differences.piecesShort = 2;
    document.sections = {DifferencesSection(differences), ReturnsSection({{{42, "Thee groen", 3, 1}}, 3, 1}),
                         VisitsSection({{325, "Jansen", "Utrecht", {{12, "aanvul"}, {13, "restock"}}}})};
    // Its checks look for the day-close words and totals, not for this footer.
    document.footer = "Dagafsluiting 05-03-2024, opgemaakt op 05-03-2024 17:02";
    return document;
}

Document LoadCheck() {
    DifferenceList differences;
    differences.lines = {{{4711, "Pindakaas 350g", 5, 6}, DifferenceKind::Over}};
    differences.piecesOver = 1;
    return LoadCheckDocument({"Regels 37 van 52, stuks 410 van 436", differences, {}, "P. de Vries"});
}

// What one print produced, as read back from the queue's output file.
struct Printed {
    std::string text;                // the lines (Latin-1) joined by a blank
    std::vector<std::string> lines;  // as laid out
    std::vector<PdfPageSize> pages;
    // The smallest font size in the output, as PdfSmallestFontSize reports it; it is compared
    // against a minimum per paper.
    double smallestText = 0;
};

class DocumentPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings is global: the copy taken here and put back in TearDown keeps each test's
        // changes out of the next test.
        kept_ = Settings;
        Settings.companyName = "Groothandel Z\xe9ro";
        Settings.companyAddress = "Kade 1, 1011 AB Amsterdam";
        // With Automatic, the layout follows the default paper of the queue, which Add sets from
        // its description.
        Settings.paper = PaperChoice::Automatic;
    }
    void TearDown() override { Settings = kept_; }

    Printed Print(const std::string& paper, const Document& document, const QImage& signature = QImage()) {
        // Each call adds its own queue, so the output that is read holds only this print.
        Settings.printerName = printers.Add(paper);
        // An empty answer means the job went through; failures come back as a message (see the
        // last test).
        EXPECT_EQ(PrintDocument(document, signature, document.title), "");
        const std::string path = printers.Printed(Settings.printerName);
        // A line the narrow roll wraps is still found whole.
        const std::vector<std::string> lines = PdfLayoutLines(path);
        std::string text;
        // The blank between lines lets a phrase that the roll splits over two lines still match in
        // text.
        for (const std::string& line : lines) text += line + " ";
        return {text, lines, PdfPageSizes(path), PdfSmallestFontSize(path)};
    }

    TestPrinters printers;
    TSettings kept_;
};

// Every word of the document, and each table line's description right above its details.
void ExpectWholeNote(const Printed& printed, const DeliveryNote& note) {
    // For each line of the first section, the quantity, article and batch code must stand together
    // on one laid-out line.
    for (const DeliveryLine& line : note.sections.front().lines)
        EXPECT_TRUE(HasLine(printed.lines, "Aantal " + std::to_string(line.quantity) + " Artikel " +
                                               std::to_string(line.apn) + " Batchcode " + line.batchCodes));
    for (const char* part :
         {"Pakbon", "Groothandel Z\xe9ro", "Kade 1, 1011 AB Amsterdam", "Jansen", "Datum 05-03-2024 14:05",
          "Thee groen", "Totaal 2 stuks", "Naam: P. de Vries", "Bestellingen 12, 13"})
        EXPECT_TRUE(HasLine(printed.lines, part));
}
}  // namespace

TEST_F(DocumentPrintTest, OnARollPrinterANoteIsOneColumnAsWideAsThePaperAndAsLongAsItsLines) {
    // A 3-line note and a 200-line note must both come out as a single page.
    for (const int lines : {3, 200}) {
        SCOPED_TRACE(lines);
        const DeliveryNote note = SampleNote(lines);
        const Printed printed = Print("roll80", DeliveryNoteDocument(note, "P. de Vries"), Scribble());
        ASSERT_EQ(printed.pages.size(), 1u) << "no page break inside the note";
        // 226.8 points is 80 mm (80 / 25.4 × 72 = 226.77); the tolerance of 0.6 covers rounding.
        EXPECT_NEAR(printed.pages[0].width, 226.8, 0.6);
        EXPECT_GE(printed.smallestText, 9.0 - 0.01);
        ExpectWholeNote(printed, note);
        // The description stands on lines of its own (two on the roll), its details right under it.
        for (size_t i = 0; i + 2 < printed.lines.size(); ++i) {
            if (printed.lines[i].find("nr 3 met") != std::string::npos) {
                // On the roll the description takes lines i and i + 1, so its details must follow
                // at i + 2.
                EXPECT_EQ(printed.lines[i + 2], "Aantal 4 Artikel 4703 Batchcode L1003") << printed.lines[i + 1];
            }
        }
    }
    const Printed three = Print("roll80", DeliveryNoteDocument(SampleNote(3), "P. de Vries"), Scribble());
    const Printed many = Print("roll80", DeliveryNoteDocument(SampleNote(200), "P. de Vries"), Scribble());
    ASSERT_FALSE(three.pages.empty());
    ASSERT_FALSE(many.pages.empty());
    // The 3-line note must be shorter than an A4 page's 842 points: the page is as long as its
    // content.
    EXPECT_LT(three.pages[0].height, 842) << "no blank A4 tail";
    // 20 × h / 2 is 10 × h: the 200-line page must be more than ten times the height of the 3-line
    // page.
    EXPECT_GT(many.pages[0].height, 20 * three.pages[0].height / 2);
}

TEST_F(DocumentPrintTest, EachDocumentFitsEachPaper) {
    struct PaperCase {
        const char* queue;
        double width;
        double smallestText;
    };
    // Widths in points: 58 mm gives 164.4 and A4's 210 mm gives 595.3. The 58 mm roll allows
    // 8-point text and the others 9-point.
    const PaperCase papers[] = {{"roll80", 226.8, 9.0}, {"roll58", 164.4, 8.0}, {"a4", 595.3, 9.0}};
    const QImage signature = Scribble();
    for (const PaperCase& paper : papers) {
        SCOPED_TRACE(paper.queue);
        const Printed dayClose = Print(paper.queue, DayClose());
        ASSERT_FALSE(dayClose.pages.empty());
        EXPECT_NEAR(dayClose.pages.front().width, paper.width, 0.6);
        EXPECT_GE(dayClose.smallestText, paper.smallestText - 0.01);
        // "1 klant, 2 bestellingen" counts the one visit above, with its orders 12 and 13.
        for (const char* part : {"Dagafsluiting 05-03-2024", "Pindakaas 350g", "Tekort: 2 stuks", "Thee groen",
                                 "Totaal retour 50 %: 3 stuks", "Jansen", "1 klant, 2 bestellingen"})
            EXPECT_NE(dayClose.text.find(part), std::string::npos) << part;

        const Printed loadCheck = Print(paper.queue, LoadCheck(), signature);
        ASSERT_FALSE(loadCheck.pages.empty());
        EXPECT_NEAR(loadCheck.pages.front().width, paper.width, 0.6);
        for (const char* part : {"Laadcontrole", "Regels 37 van 52, stuks 410 van 436", "Pindakaas 350g",
                                 "Teveel: 1 stuk", "Geladen en geteld door", "Naam: P. de Vries"})
            EXPECT_NE(loadCheck.text.find(part), std::string::npos) << part;
        // The signature is drawn in place of the unsigned text.
        EXPECT_EQ(loadCheck.text.find("Niet getekend"), std::string::npos);
    }
}

// The A4 printer gets exactly the pages that are saved, as they were before there were rolls.
TEST_F(DocumentPrintTest, AnA4PrinterGetsTheA4Pages) {
    ScratchFolder folder;
    const Document note = DeliveryNoteDocument(SampleNote(200), "P. de Vries");
    // The PDF saved from the same note and signature is the reference that the printed output must
    // match line for line and page for page.
    SaveDocumentPdf(folder.File("a4.pdf"), note, Scribble());
    const Printed printed = Print("a4", note, Scribble());
    EXPECT_EQ(printed.lines, PdfLayoutLines(folder.File("a4.pdf")));
    EXPECT_EQ(printed.pages.size(), size_t(PdfPageCount(folder.File("a4.pdf"))));
    ASSERT_FALSE(printed.pages.empty());
    // 841.9 points is A4's height of 297 mm.
    EXPECT_NEAR(printed.pages.front().height, 841.9, 0.6);
}

TEST_F(DocumentPrintTest, WhatStopsPrintingIsToldAndNothingWaitsToComeOutLater) {
    const std::string stopped = printers.Add("roll80", TestPrinters::State::Stopped);
    Settings.printerName = stopped;
    // The stopped queue is refused with its state named. No job is left behind that would print
    // once the queue is started again.
    EXPECT_EQ(PrintDocument(LoadCheck(), QImage(), "Laadcontrole"), "Printer " + stopped + " staat stil (Paused).");
    EXPECT_EQ(printers.WaitingJobs(stopped), 0);
    // For the rest of the test no print service is found, and PrintDocument says so.
    NoPrintService gone;
    EXPECT_EQ(PrintDocument(LoadCheck(), QImage(), "Laadcontrole"), "De printservice (CUPS) is niet bereikbaar.");
}
