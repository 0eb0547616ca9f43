/*
 * Tests the Pakbon form, which previews the delivery note held by an attached TDeliveryNoteScreen,
 * takes a signature on a pad by mouse or by touch plus a signer's name, and saves the note as a
 * PDF in the visit day's folder, printing it as well on Afdrukken. SetUp adds four finished orders
 * of different kinds for customer 325 at one visit time, with lines under each, loads that visit's
 * note into the screen and attaches the screen before any show. The tests read the saved PDF back
 * as text, image count, page sizes and saved content. They also check the questions asked before a
 * signed note is replaced.
 */
#include "backoffice/DeliveryNoteScreen.h"
#include "backoffice/FrmPakbon.h"
#include "backoffice/Management.h"
#include "base/DocumentContent.h"
#include "context/Selection.h"
#include "store/SalesDM.h"
#include "support/FormChecks.h"
#include "support/PdfText.h"
#include "support/TestPrinters.h"
#include "support/VisitFixture.h"
#include "ui/SignaturePad.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

class FrmPakbonTest : public VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        Settings.companyName = "Groothandel Z\xe9ro";
        Settings.companyAddress = "Kade 1, 1011 AB Amsterdam";
        AddOrder(10, 325, "aanvul", "2024-03-05 14:30:00", 1);
        AddOrder(11, 325, "restock", "2024-03-05 14:30:00", 1);
        AddOrder(12, 325, "destroy", "2024-03-05 14:30:00", 1);
        AddOrder(13, 325, "backorder", "2024-03-05 14:30:00", 1);
        AddLine(10, 1, 4711, 3, {"L2405"});
        AddLine(10, 2, 42, 2);
        AddLine(11, 1, 123456, 4);
        AddLine(12, 1, 42, 1);
        AddLine(13, 1, 4711, 6);
        // All four orders share customer 325 and one visit time, so the loaded note holds them
        // all.
        screen.note = LoadDeliveryNote({325, LocalTime{2024, 3, 5, 14, 30, 0}});
        form = std::make_unique<TFormPakbon>();
        // screen is declared before form and so outlives it; TearDown also resets the form
        // explicitly before the base teardown.
        form->Attach(&screen);
    }
    void TearDown() override {
        form.reset();
        VisitTest::TearDown();
    }
    template <typename T>
    T* Find(const char* name) {
        T* widget = form->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Click(const char* button) { QTest::mouseClick(Find<QAbstractButton>(button), Qt::LeftButton); }
    SignaturePad* Pad() { return Find<SignaturePad>("PaintBoxHandtekening"); }
    void SignWithMouse() { ::SignWithMouse(Pad()); }
    void SignWithFinger() {
        // Static, so one touch device is created once and reused by every call.
        static QPointingDevice* finger = QTest::createTouchDevice();
        // One finger presses, moves and lifts: x from 50 to 350 in steps of 50 gives seven moves,
        // with y rising from 46 to 146.
        QTest::touchEvent(Pad(), finger).press(0, QPoint(30, 30));
        for (int x = 50; x <= 350; x += 50) QTest::touchEvent(Pad(), finger).move(0, QPoint(x, 30 + x / 3));
        QTest::touchEvent(Pad(), finger).release(0, QPoint(360, 150));
    }
    // The file is named after customer 325 and order 10, the lowest order number of the visit, as
    // the two-visit test also shows.
    std::string NotePath() { return folder.File("bestel/20240305/Pakbon325-10.pdf"); }
    std::string Saved() { return "inform: De pakbon is opgeslagen in " + NotePath() + "."; }

    TDeliveryNoteScreen screen;
    std::unique_ptr<TFormPakbon> form;
};

TEST_F(FrmPakbonTest, LayoutAsBuilt) {
    EXPECT_EQ(form->objectName(), "FormPakbon");
    EXPECT_EQ(form->size(), QSize(934, 662));
    ExpectPlaced(*form, {{"PanelPakbon", "", {0, 0, 934, 662}},
                         {"ScrollBoxVoorbeeld", "", {10, 10, 480, 642}},
                         {"PaintBoxHandtekening", "", {510, 48, 410, 190}},
                         {"ButtonWissen", "Wissen", {510, 248, 130, 60}},
                         {"EditNaam", "", {600, 325, 320, 40}},
                         {"ButtonOpslaan", "Opslaan", {510, 552, 130, 100}},
                         {"ButtonAfdrukken", "Afdrukken", {650, 552, 130, 100}},
                         {"ButtonPakbonSluiten", "Terug", {790, 552, 130, 100}}});
    EXPECT_EQ(Find<QLabel>("LabelHandtekening")->text(), "Handtekening");
    EXPECT_EQ(Find<QLabel>("LabelNaam")->text(), "Naam");
    form->show();
    for (const char* name : {"ScrollBoxVoorbeeld", "PaintBoxHandtekening", "ButtonWissen", "LabelNaam", "EditNaam",
                             "ButtonOpslaan", "ButtonAfdrukken", "ButtonPakbonSluiten"})
        ExpectInFreeSpace(*form, name);
}

TEST_F(FrmPakbonTest, ASignedNoteIsSavedAsAPdfWithTheShopEveryDescriptionTheTotalsAndTheSigner) {
    form->show();
    SignWithMouse();
    // The pad is no longer empty once the mouse stroke is drawn.
    EXPECT_FALSE(Pad()->IsEmpty());
    QTest::keyClicks(Find<QLineEdit>("EditNaam"), "P. de Vries");
    Click("ButtonOpslaan");

    EXPECT_EQ(person.events, std::vector<std::string>{Saved()});
    const std::string text = PdfText(NotePath());
    // Each order has its own total: order 10 has 3 + 2 = 5 stuks, order 11 has 4, order 12 has 1
    // with the singular stuk, order 13 has 6, and all four order numbers are listed.
    for (const char* part : {"Pakbon",
                             "Groothandel Z\xc3\xa9ro",
                             "Kade 1, 1011 AB Amsterdam",
                             "Klant 325",
                             "Jansen",
                             "Dorpsstraat 12",
                             "Utrecht",
                             "Datum 05-03-2024 14:30",
                             "Medewerker 7, filiaal 12",
                             "Geleverd",
                             "Retour 100 %",
                             "Retour 50 %",
                             "Nabestelling",
                             "Pindakaas 350g",
                             "Caf\xc3\xa9 cr\xc3\xa8me",
                             "Grootverpakking",
                             "L2405",
                             "Totaal 5 stuks",
                             "Totaal 4 stuks",
                             "Totaal 1 stuk",
                             "Totaal 6 stuks",
                             "Naam: P. de Vries",
                             "Bestellingen 10, 11, 12, 13"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }
    // A signed note has no unsigned marker and exactly one image, the signature.
    EXPECT_EQ(text.find("Niet getekend"), std::string::npos);
    EXPECT_EQ(PdfImageCount(NotePath()), 1);
}

TEST_F(FrmPakbonTest, AFingerSignsWissenStartsAgainAndAnUnsignedNoteReplacesASignedOneOnlyAfterYes) {
    const std::string question =
        "ask: Er staat al een getekende pakbon " + NotePath() + ". Weet u zeker dat u die wilt vervangen?";
    form->show();
    SignWithFinger();
    EXPECT_FALSE(Pad()->IsEmpty());
    Click("ButtonOpslaan");
    // A finger signature also ends up as one image in the saved PDF.
    EXPECT_EQ(PdfImageCount(NotePath()), 1);

    Click("ButtonWissen");
    EXPECT_TRUE(Pad()->IsEmpty());
    // After Wissen the pad is empty, so saving would put an unsigned note in place of a signed
    // one; the form asks, and No keeps the file.
    person.Answers({Answer::No});
    Click("ButtonOpslaan");
    EXPECT_EQ(person.events, (std::vector<std::string>{Saved(), question}));
    EXPECT_EQ(PdfImageCount(NotePath()), 1) << "the signed note stays";
    person.Answers({Answer::No});
    // Afdrukken saves too, so it asks the same question.
    Click("ButtonAfdrukken");
    EXPECT_EQ(person.events, (std::vector<std::string>{Saved(), question, question}));
    EXPECT_EQ(PdfImageCount(NotePath()), 1);

    person.events.clear();
    person.Answers({Answer::Yes});
    Click("ButtonOpslaan");
    // Yes replaces the file: the question comes before the saved notice, and the new PDF is marked
    // unsigned with no image.
    EXPECT_EQ(person.events, (std::vector<std::string>{question, Saved()}));
    EXPECT_NE(PdfText(NotePath()).find("Niet getekend"), std::string::npos);
    EXPECT_EQ(PdfImageCount(NotePath()), 0);
    person.events.clear();
    // Replacing a note that is already unsigned asks nothing.
    Click("ButtonOpslaan");
    EXPECT_EQ(person.events, std::vector<std::string>{Saved()}) << "an unsigned note is replaced without a question";
    // The note and its content beside it, no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.File("bestel/20240305")), {}), 2);
}

// Two visits to one shop on one day: each "Klaar" shows the note of its own goods, and each
// note is signed and saved as a file of its own.
TEST_F(FrmPakbonTest, TwoVisitsToOneShopOnOneDayEachGetTheirOwnSignedNote) {
    // The orders from SetUp are removed so that each visit holds only the orders added below.
    Exec("delete from bestelregels");
    Exec("delete from bestelserienrs");
    Exec("delete from bestelling");
    Settings.deliveryNoteAfterFinish = true;
    std::string signer;
    // When Klaar shows the Pakbon screen, the callback attaches that screen, signs as the current
    // signer, saves, then closes and detaches, so the second visit starts with a fresh attach.
    person.OnShow(Screen::Pakbon, [&] {
        form->Attach(&person.Shown<TDeliveryNoteScreen>());
        form->show();
        SignWithMouse();
        QTest::keyClicks(Find<QLineEdit>("EditNaam"), QString::fromStdString(signer));
        Click("ButtonOpslaan");
        form->close();
        form->Attach(nullptr);
    });
    const auto finishAt = [&](const char* moment, const std::string& signedBy) {
        // Setting the session timestamp fixes the server's current time at the finish moment,
        // which becomes the visit time on the note.
        DMsales->DBsales.Execute(std::string("set timestamp=unix_timestamp('") + moment + "')");
        signer = signedBy;
        SelectedCustomer = 325;
        person.Answers({Answer::Yes});
        // FinishCustomerVisit asks for confirmation, which the Yes queued just before answers.
        FinishCustomerVisit();
    };
    AddOrder(20, 325, "aanvul");
    AddOrder(21, 325, "restock");
    AddLine(20, 1, 4711, 3, {"L2405"});
    AddLine(21, 1, 42, 1);
    finishAt("2024-03-05 11:00:00", "P. de Vries");
    // Order 22 is added after the first visit is finished, so it belongs to the second visit only.
    AddOrder(22, 325, "aanvul");
    AddLine(22, 1, 99, 5);
    finishAt("2024-03-05 15:45:00", "J. Bakker");
    // Gives the session its running clock back.
    DMsales->DBsales.Execute("set timestamp=default");

    struct Note {
        std::string file;
        std::vector<std::string> holds;
        std::vector<std::string> holdsNot;
    };
    // The first note holds orders 20 and 21 with the batch code; the second holds only order 22,
    // five of article 99, under the singular Bestelling.
    for (const Note& note :
         {Note{"Pakbon325-20.pdf",
               {"Datum 05-03-2024 11:00", "Pindakaas 350g", "L2405", "Retour 100 %", "Caf\xc3\xa9 cr\xc3\xa8me",
                "Naam: P. de Vries", "Bestellingen 20, 21"},
               {"Leeg", "Bakker"}},
          Note{"Pakbon325-22.pdf",
               {"Datum 05-03-2024 15:45", "Leeg", "Totaal 5 stuks", "Naam: J. Bakker", "Bestelling 22"},
               {"Pindakaas", "Retour", "Vries"}}}) {
        SCOPED_TRACE(note.file);
        const std::string path = folder.File("bestel/20240305/" + note.file);
        const std::string text = PdfText(path);
        for (const std::string& part : note.holds)
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        for (const std::string& part : note.holdsNot) EXPECT_EQ(text.find(part), std::string::npos) << part;
        EXPECT_EQ(PdfImageCount(path), 1) << "signed";
    }
    const std::string saved = "inform: De pakbon is opgeslagen in " + folder.File("bestel/20240305/Pakbon325-");
    // Exactly two saves and no replace question, since each visit writes a file of its own.
    EXPECT_EQ(std::count_if(person.events.begin(), person.events.end(),
                            [&](const std::string& event) { return event.starts_with(saved); }),
              2);
    EXPECT_EQ(std::count_if(person.events.begin(), person.events.end(),
                            [](const std::string& event) { return event.starts_with("ask: Er staat al"); }),
              0);
}

TEST_F(FrmPakbonTest, ThePreviewFollowsTheNameAndANewNoteStartsUnsigned) {
    form->show();
    auto* preview = Find<QLabel>("ImageVoorbeeld");
    const QImage unsignedPage = preview->pixmap().toImage();
    // The preview page is scaled to the width of the scroll area's viewport.
    EXPECT_EQ(unsignedPage.width(), Find<QScrollArea>("ScrollBoxVoorbeeld")->viewport()->width());
    QTest::keyClicks(Find<QLineEdit>("EditNaam"), "Piet");
    // Typing into the name field sets screen.signerName at once and the preview is redrawn.
    EXPECT_EQ(screen.signerName, "Piet");
    EXPECT_NE(preview->pixmap().toImage(), unsignedPage);
    SignWithMouse();

    form->close();
    // With the name cleared before reopening, the pad is empty, the field blank and the preview
    // equal to the first unsigned page on show.
    screen.signerName.clear();
    form->show();
    EXPECT_TRUE(Pad()->IsEmpty());
    EXPECT_EQ(Find<QLineEdit>("EditNaam")->text(), "");
    EXPECT_EQ(preview->pixmap().toImage(), unsignedPage);
}

TEST_F(FrmPakbonTest, TerugWritesNothingAndAfdrukkenSavesAlsoWithoutAPrinter) {
    form->show();
    Click("ButtonPakbonSluiten");
    EXPECT_FALSE(form->isVisible());
    // Terug closes the form without writing the note.
    EXPECT_FALSE(std::filesystem::exists(NotePath()));

    // While gone exists the print service cannot be reached; Afdrukken still saves the unsigned
    // note and says so.
    NoPrintService gone;
    form->show();
    Click("ButtonAfdrukken");
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: De printservice (CUPS) is niet bereikbaar. De pakbon is "
                                                      "wel opgeslagen in " +
                                                      NotePath() + "."});
    EXPECT_NE(PdfText(NotePath()).find("Niet getekend"), std::string::npos);
}

// On the roll printer the note comes out in the roll's layout; the day folder keeps the A4
// note with its content, so that it can be printed again.
TEST_F(FrmPakbonTest, AfdrukkenPrintsOnThePrinterOfTheSettingsAndKeepsTheContent) {
    TestPrinters printers;
    Settings.printerName = printers.Add("roll80");
    form->show();
    SignWithMouse();
    QTest::keyClicks(Find<QLineEdit>("EditNaam"), "P. de Vries");
    Click("ButtonAfdrukken");
    EXPECT_EQ(person.events,
              std::vector<std::string>{"inform: De pakbon is afgedrukt en opgeslagen in " + NotePath() + "."});
    const std::string printed = printers.Printed(Settings.printerName);
    ASSERT_EQ(PdfPageSizes(printed).size(), 1u);
    // 226.8 points is 80 mm at 72 points per inch; the saved note's 595.3 points is the 210 mm A4
    // width.
    EXPECT_NEAR(PdfPageSizes(printed).front().width, 226.8, 0.6);
    // On the roll, each line's quantity, article number and batch code share one text line.
    EXPECT_TRUE(HasLine(PdfLayoutLines(printed), "Aantal 3 Artikel 4711 Batchcode L2405"));
    EXPECT_TRUE(HasLine(PdfLayoutLines(printed), "Naam: P. de Vries"));
    EXPECT_NEAR(PdfPageSizes(NotePath()).front().width, 595.3, 0.6) << "the saved note is the A4 one";
    // The saved content keeps kind, shop, signer line and signature image, the data the documents
    // form prints again from.
    const std::optional<SavedContent> content = ReadSavedContent(NotePath());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->kind, "Pakbon");
    EXPECT_EQ(content->shop, "325 Jansen");
    EXPECT_EQ(content->document.signature->nameLine, "Naam: P. de Vries");
    EXPECT_FALSE(content->signaturePng.empty());

    person.events.clear();
    Settings.printerName = printers.Add("roll80", TestPrinters::State::Stopped);
    // Yes answers the replace question raised by the signed note already saved; the stopped
    // printer then gets no job, but the note is still saved.
    person.Answers({Answer::Yes});
    Click("ButtonAfdrukken");
    EXPECT_EQ(person.events,
              (std::vector<std::string>{
                  "ask: Er staat al een getekende pakbon " + NotePath() + ". Weet u zeker dat u die wilt vervangen?",
                  "inform: Printer " + Settings.printerName + " staat stil (Paused). De pakbon is wel opgeslagen in " +
                      NotePath() + "."}));
    EXPECT_EQ(printers.WaitingJobs(Settings.printerName), 0);
}
