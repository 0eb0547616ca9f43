/*
 * Tests choosing and using printers against TestPrinters, which adds queues of the test's own to
 * the print service. NoPrintService makes the service unreachable while it lives. ChoosePrinter
 * gives a target of printer and paper, or a one-line Dutch reason in whyNot. SendToPrinter returns
 * the reason a job was refused. PrintPdfAsItIs prints a saved file on the printer named in
 * Settings, and TestPageLines gives the test page's lines.
 */
#include "base/Clock.h"
#include "base/TextFile.h"
#include "context/Printing.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {
struct ChoiceCase {
    const char* queue;  // the description of a queue of the test's own; "" for the system's default
    PaperChoice paper;
    double rollWidthMm;  // 0: A4
};

// A minimal text that starts and ends like a PDF.
std::string Pdf(const std::string& text) { return "%PDF-1.4\n" + text + "\n%%EOF\n"; }
}  // namespace

// The paper follows what the printer reports, unless the settings name one.
TEST(PrintingTest, ThePaperIsThePrintersUnlessTheSettingsChooseOne) {
    TestPrinters printers;
    // Automatic takes the roll width the queue reports, with 0 meaning A4, and any other choice
    // overrides the queue. An empty queue name takes the system's default printer, which is the a4
    // queue here.
    const ChoiceCase cases[] = {
        {"roll80", PaperChoice::Automatic, 80}, {"roll58", PaperChoice::Automatic, 58},
        {"a4", PaperChoice::Automatic, 0},      {"a4", PaperChoice::Roll80, 80},
        {"a4", PaperChoice::Roll58, 58},        {"roll80", PaperChoice::A4, 0},
        {"", PaperChoice::Automatic, 0},
    };
    for (const ChoiceCase& c : cases) {
        // Add returns the name the queue is chosen by.
        const std::string queue = *c.queue ? printers.Add(c.queue) : "";
        SCOPED_TRACE(std::string(*c.queue ? c.queue : "default") + " " + PaperChoiceName(c.paper));
        const PrinterChoice choice = ChoosePrinter(queue, c.paper);
        ASSERT_TRUE(choice.target) << choice.whyNot;
        EXPECT_EQ(choice.target->printer, *c.queue ? queue : "a4") << "the system's default printer";
        EXPECT_EQ(choice.target->paper.rollWidthMm, c.rollWidthMm);
    }
}

TEST(PrintingTest, APrinterThatCannotPrintNowIsToldInOneLineAndGetsNoJob) {
    TestPrinters printers;
    const std::string stopped = printers.Add("a4", TestPrinters::State::Stopped);
    const std::string rejecting = printers.Add("roll80", TestPrinters::State::Rejecting);

    // A stopped queue is refused at choice, with its state in brackets, so no job ever reaches it.
    EXPECT_EQ(ChoosePrinter(stopped, PaperChoice::Automatic).whyNot, "Printer " + stopped + " staat stil (Paused).");
    EXPECT_FALSE(ChoosePrinter(stopped, PaperChoice::Automatic).target);
    EXPECT_EQ(ChoosePrinter("geen-printer", PaperChoice::Automatic).whyNot,
              "Printer geen-printer is niet bekend bij de printservice.");

    // A rejecting queue can still be chosen; it refuses only when a job is sent.
    const PrinterChoice refusing = ChoosePrinter(rejecting, PaperChoice::Automatic);
    ASSERT_TRUE(refusing.target);
    const std::string whyNot = SendToPrinter(*refusing.target, "Pakbon", Pdf("weigering"));
    // rfind at position 0 checks that the reason starts with this text; the service's own message
    // follows it, ending in a full stop.
    EXPECT_EQ(whyNot.rfind("Printer " + rejecting + " weigert de opdracht: ", 0), 0u) << whyNot;
    EXPECT_EQ(whyNot.back(), '.');
    EXPECT_EQ(printers.WaitingJobs(stopped) + printers.WaitingJobs(rejecting), 0);
    {
        NoPrintService gone;
        EXPECT_EQ(ChoosePrinter("", PaperChoice::Automatic).whyNot, "De printservice (CUPS) is niet bereikbaar.");
        EXPECT_EQ(SendToPrinter(*refusing.target, "Pakbon", Pdf("x")), "De printservice (CUPS) is niet bereikbaar.");
        EXPECT_TRUE(KnownPrinters().empty());
    }
    EXPECT_FALSE(KnownPrinters().empty()) << "the service is found again once it is there";
}

TEST(PrintingTest, ASavedPdfIsPrintedAsItIsOnThePrinterOfTheSettings) {
    TestPrinters printers;
    ScratchFolder folder;
    const std::string pdf = Pdf("opgeslagen pakbon");
    WriteFileBytes(folder.File("Pakbon12-40.pdf"), pdf);
    // Settings is global, so it is kept here and put back afterwards.
    const TSettings kept = Settings;
    Settings.printerName = printers.Add("roll80");
    // A4 is set on a roll queue, yet the saved PDF is still sent byte for byte, as the printed
    // file shows.
    Settings.paper = PaperChoice::A4;
    EXPECT_EQ(PrintPdfAsItIs(folder.File("Pakbon12-40.pdf")), "");
    EXPECT_EQ(ReadFileBytes(printers.Printed(Settings.printerName)), pdf);
    Settings = kept;
}

TEST(PrintingTest, TheTestPageNamesTheCompanyTheDayThePrinterAndItsPaper) {
    const TSettings kept = Settings;
    Settings.companyName = "Groothandel Z\xe9ro";
    SetFixedClock(LocalTime{2024, 3, 5, 7, 9, 0});
    EXPECT_EQ(
        TestPageLines({"bus3", Paper::Roll(80)}),
        (std::vector<std::string>{"Groothandel Z\xe9ro", "Testafdruk 05-03-2024 07:09", "Printer bus3, Bon 80 mm"}));
    Settings.companyName.clear();
    // Without a company name, the page opens with the program's name.
    EXPECT_EQ(TestPageLines({"kantoor", Paper::A4()}).front(), "ZIVOSales");
    EXPECT_EQ(TestPageLines({"kantoor", Paper::A4()}).back(), "Printer kantoor, A4");
    // Clearing the fixed clock and restoring Settings keeps later tests unaffected.
    SetFixedClock(std::nullopt);
    Settings = kept;
}
