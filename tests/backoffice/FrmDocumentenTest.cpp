/*
 * Tests the documents form, which lists the documents saved in day folders and can print them
 * again or show them. SetUp saves three documents at different fixed clock times: a signed
 * delivery note with its content, a load check written only as a PDF whose file time is set by
 * hand, and a day close. The grid is expected newest first, and the tests choose rows by index in
 * that order. A set of test printers records what is printed and what waits in a queue.
 */
#include "backoffice/FrmDocumenten.h"
#include "base/TextFile.h"
#include "support/FormChecks.h"
#include "support/PdfText.h"
#include "support/SampleDocuments.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/qt/Scribble.h"
#include "ui/DocumentPdf.h"

#include <utime.h>

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>

namespace {
constexpr LocalTime kToday{2024, 3, 5, 17, 2, 0};
constexpr LocalTime kYesterday{2024, 3, 4, 14, 5, 0};

// Sets the file's time of writing, as a file written then has it.
void WrittenAt(const std::string& path, const LocalTime& t) {
    std::tm local{};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    // A tm_isdst of -1 lets mktime decide daylight saving itself, so the given hour is kept as
    // local time.
    local.tm_isdst = -1;
    // utimbuf holds the access time and then the modification time; both get the same value.
    const ::utimbuf times{std::mktime(&local), std::mktime(&local)};
    ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}
}  // namespace

class FrmDocumentenTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Print expectations read the printed file back through this name in Settings.
        Settings.printerName = printers.Add("roll80");
        // Yesterday's signed note, a load check of the day before saved without its content,
        // and today's day close.
        SetFixedClock(kYesterday);
        // Saved while the clock reads kYesterday, which the grid later shows as the note's time.
        note = DeliveryNoteDocument(SampleNote(3), "P. de Vries");
        ForceDirectories(DayFolderFor("20240304"));
        SaveDocument(NotePath(), note, Scribble(), "Pakbon", "325 Jansen");
        ForceDirectories(DayFolderFor("20240303"));
        // Written as a bare PDF with no content, so the form has only the file to go on; WrittenAt
        // then gives it a time earlier than the other two.
        SaveDocumentPdf(OldCheckPath(), note);
        WrittenAt(OldCheckPath(), LocalTime{2024, 3, 3, 7, 30, 0});
        // The clock moves on before the day close is saved and before the form is built, so the
        // day close is the newest entry.
        SetFixedClock(kToday);
        ForceDirectories(DayFolderFor("20240305"));
        Document dayClose;
        dayClose.title = "Dagafsluiting 05-03-2024";
        // No shop text is passed, so this row's middle column stays empty.
        SaveDocument(DayFolderFor("20240305") + "/Dagafsluiting20240305.pdf", dayClose, QImage(), "Dagafsluiting");
        form = std::make_unique<TFormDocumenten>();
        form->show();
    }
    void TearDown() override {
        // The form is destroyed before the clock is unset and before the base teardown runs.
        form.reset();
        SetFixedClock(std::nullopt);
        StoreTest::TearDown();
    }
    std::string NotePath() const { return DayFolderFor("20240304") + "/Pakbon325-12.pdf"; }
    std::string OldCheckPath() const { return DayFolderFor("20240303") + "/Laadcontrole20240303.pdf"; }
    QTableView* Grid() { return form->findChild<QTableView*>("GridDocumenten"); }
    void Choose(int row) { Grid()->setCurrentIndex(Grid()->model()->index(row, 0)); }
    void Click(const char* name) { QTest::mouseClick(form->findChild<QPushButton*>(name), Qt::LeftButton); }

    TestPrinters printers;
    Document note;
    std::unique_ptr<TFormDocumenten> form;
};

TEST_F(FrmDocumentenTest, TheSavedDocumentsAreListedNewestFirst) {
    EXPECT_EQ(form->windowTitle(), "ZIVO // Documenten");
    ExpectPlaced(*form, {{"ButtonOpnieuwAfdrukken", "Opnieuw afdrukken", {10, 560, 200, 92}},
                         {"ButtonBekijken", "Bekijken", {220, 560, 150, 92}},
                         {"ButtonDocumentenSluiten", "Terug", {790, 560, 134, 92}}});
    const std::vector<std::string> rows = GridRows(*Grid());
    ASSERT_EQ(rows.size(), 3u);
    // Each row joins its columns with '|': kind, shop, then the time as dd-mm-yyyy hh:mm.
    EXPECT_EQ(rows[0], "Dagafsluiting||05-03-2024 17:02");
    EXPECT_EQ(rows[1], "Pakbon|325 Jansen|04-03-2024 14:05");
    // Without content, what its file says: the kind from its name, the day it was written.
    EXPECT_EQ(rows[2], "Laadcontrole||03-03-2024 07:30");
    // With no row chosen the print button only asks for a choice.
    Click("ButtonOpnieuwAfdrukken");
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: Kies eerst een document."});
}

// Yesterday's note comes out again on the roll: the same lines, "Kopie" above them.
TEST_F(FrmDocumentenTest, OpnieuwAfdrukkenPrintsTheSameLinesMarkedKopie) {
    Choose(1);
    Click("ButtonOpnieuwAfdrukken");
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: De kopie is afgedrukt."});
    const std::vector<std::string> printed = PdfLayoutLines(printers.Printed(Settings.printerName));

    ScratchFolder original;
    // The expected lines come from rendering the same note and signature for an 80 mm roll; the
    // copy adds only a Kopie line at the top.
    WriteFileBytes(original.File("roll.pdf"), DocumentPdf(note, Scribble(), Paper::Roll(80)).toStdString());
    std::vector<std::string> expected = PdfLayoutLines(original.File("roll.pdf"));
    expected.insert(expected.begin(), "Kopie");
    EXPECT_EQ(printed, expected);
    // One image in the printed PDF means the signature came out with the copy.
    EXPECT_EQ(PdfImageCount(printers.Printed(Settings.printerName)), 1) << "with its signature";
}

TEST_F(FrmDocumentenTest, ADocumentWithoutContentIsPrintedAndShownAsItsPdf) {
    Choose(2);
    Click("ButtonOpnieuwAfdrukken");
    // A document without content is sent to the printer byte for byte as its saved file.
    EXPECT_TRUE(ReadFileBytes(printers.Printed(Settings.printerName)) == ReadFileBytes(OldCheckPath()));
    Click("ButtonBekijken");
    // Bekijken on such a document opens its file through a file URL instead of drawing it in the
    // form.
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: Het document is afgedrukt zoals het is opgeslagen.",
                                                       "open: file://" + OldCheckPath()}));
}

TEST_F(FrmDocumentenTest, BekijkenShowsTheDocumentBesideTheList) {
    auto* image = form->findChild<QLabel*>("ImageDocument");
    Choose(1);
    Click("ButtonBekijken");
    // A document with content is drawn into the form's image label with no message.
    EXPECT_TRUE(person.events.empty());
    ASSERT_FALSE(image->pixmap().isNull());
    EXPECT_GT(image->pixmap().height(), image->pixmap().width()) << "a portrait page";
}

TEST_F(FrmDocumentenTest, WhenThePrinterIsStoppedTheReasonIsToldAndNothingIsQueued) {
    // The printer is now stopped, so the form reports its state and no job is left waiting.
    Settings.printerName = printers.Add("roll80", TestPrinters::State::Stopped);
    Choose(1);
    Click("ButtonOpnieuwAfdrukken");
    EXPECT_EQ(person.events,
              std::vector<std::string>{"inform: Printer " + Settings.printerName + " staat stil (Paused)."});
    EXPECT_EQ(printers.WaitingJobs(Settings.printerName), 0);
}
