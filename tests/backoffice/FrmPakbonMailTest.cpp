/*
 * Tests emailing a delivery note from the Pakbon form. SetUp sets the company name, mail server
 * and sender, gives customer 325 an email address, adds one finished order with a batch-coded line
 * and shows the note for that visit. The helpers count rows in uitgaandemail, the outgoing mail
 * queue, and give the PDF path in the visit day's folder. The tests check where the address field
 * and button lie, that an unsigned note or a malformed address queues nothing, that a signed note
 * is saved and queued once with its PDF attached, and the option that queues a mail when a signed
 * note is saved.
 */
#include "backoffice/DeliveryNoteScreen.h"
#include "backoffice/FrmPakbon.h"
#include "base/TextFile.h"
#include "store/SalesDM.h"
#include "support/FormChecks.h"
#include "support/MailText.h"
#include "support/VisitFixture.h"
#include "ui/SignaturePad.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

class FrmPakbonMailTest : public VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        Settings.companyName = "Groothandel Z\xe9ro";
        Settings.mailServer = "smtp.zivo-groothandel.nl";
        Settings.mailSender = "bus07@zivo-groothandel.nl";
        Exec("update klantlijst set email='inkoop@jansen-utrecht.nl' where klantnummer=325");
        AddOrder(10, 325, "aanvul", "2024-03-05 14:30:00", 1);
        AddLine(10, 1, 4711, 3, {"L2405"});
        ShowNote();
    }
    void TearDown() override {
        form.reset();
        VisitTest::TearDown();
    }
    // The note as "Pakbon" shows it: the shop's address from the customer list in the field.
    void ShowNote() {
        // Load takes the customer and the visit moment; the form then works on the note through
        // the attached screen.
        screen.Load({325, LocalTime{2024, 3, 5, 14, 30, 0}});
        form = std::make_unique<TFormPakbon>();
        form->Attach(&screen);
        form->show();
    }
    template <typename T>
    T* Find(const char* name) {
        T* widget = form->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Click(const char* button) { QTest::mouseClick(Find<QAbstractButton>(button), Qt::LeftButton); }
    void Sign() { SignWithMouse(Find<SignaturePad>("PaintBoxHandtekening")); }
    std::string NotePath() { return folder.File("bestel/20240305/Pakbon325-10.pdf"); }
    // Each queued mail is one row in uitgaandemail.
    int Queued() { return QueryInt("select count(*) from uitgaandemail"); }

    TDeliveryNoteScreen screen;
    std::unique_ptr<TFormPakbon> form;
};

TEST_F(FrmPakbonMailTest, TheAddressFieldAndEMailLieInFreeSpaceWithTheShopsAddress) {
    ExpectPlaced(*form, {{"LabelEmailadres", "E-mailadres", {510, 380, 200, 30}},
                         {"EditEmailadres", "", {510, 416, 410, 40}},
                         {"ButtonEmail", "E-mail", {510, 466, 130, 70}}});
    for (const char* name : {"LabelEmailadres", "EditEmailadres", "ButtonEmail"}) ExpectInFreeSpace(*form, name);
    // The field is filled from the customer's email in klantlijst when the note loads.
    EXPECT_EQ(Find<QLineEdit>("EditEmailadres")->text(), "inkoop@jansen-utrecht.nl");
}

TEST_F(FrmPakbonMailTest, AnUnsignedNoteOrAWrongAddressQueuesNothing) {
    // The first press is refused because the pad is empty; the second, after signing, is refused
    // because the address has no domain with a dot after the @.
    Click("ButtonEmail");
    Find<QLineEdit>("EditEmailadres")->setText("inkoop@jansen");
    Sign();
    Click("ButtonEmail");
    EXPECT_EQ(person.events,
              (std::vector<std::string>{
                  "inform: De pakbon is nog niet getekend. Laat hem eerst tekenen: alleen een getekende pakbon wordt "
                  "gemaild.",
                  "inform: Het e-mailadres \"inkoop@jansen\" is niet goed: het moet de vorm naam@domein.nl hebben. Er "
                  "is niets in de wachtrij gezet."}));
    EXPECT_EQ(Queued(), 0);
    // Both refusals come before saving, so no PDF is written either.
    EXPECT_FALSE(FileExists(NotePath())) << "nothing saved either";
}

TEST_F(FrmPakbonMailTest, ASignedNoteIsSavedAndQueuedOnceWithItsPdfASecondPressAsksFirst) {
    Sign();
    Click("ButtonEmail");
    const std::string queued =
        "inform: De pakbon gaat per e-mail naar inkoop@jansen-utrecht.nl. Bij \"Uitgaand\" in "
        "het hoofdmenu is te zien of hij verstuurd is.";
    EXPECT_EQ(person.events, std::vector<std::string>{queued});
    ASSERT_EQ(Queued(), 1);
    // The row keeps recipient, a subject with company name and visit date, status wacht and the
    // saved PDF's path.
    EXPECT_EQ(
        QueryRows("select aan,onderwerp,status,document from uitgaandemail"),
        std::vector<std::string>{"inkoop@jansen-utrecht.nl|Pakbon Groothandel Z\xe9ro 05-03-2024|wacht|" + NotePath()});
    const std::string message =
        ReadFileBytes(folder.File("bestel/uitgaand/" + QueryText("select bestand from uitgaandemail")));
    // The base64 attachment decodes to exactly the saved PDF.
    EXPECT_EQ(MailAttachment64(message), ReadFileBytes(NotePath()));
    // The subject is an RFC 2047 encoded word in ISO-8859-1 Q form, so the company name's byte
    // \xe9 appears as =E9 and spaces as underscores.
    EXPECT_EQ(MailHeader(message, "Subject"), "=?ISO-8859-1?Q?Pakbon_Groothandel_Z=E9ro_05-03-2024?=");
    EXPECT_NE(message.find("Content-Type: application/pdf; name=\"Pakbon325-10.pdf\""), std::string::npos);
    EXPECT_NE(message.find("Beste Jansen,"), std::string::npos);
    EXPECT_NE(message.find("ons bezoek op 05-03-2024 om 14:30"), std::string::npos);

    const std::string again = "ask: Deze pakbon is al in de wachtrij of verstuurd. Nog een keer e-mailen?";
    person.events.clear();
    // A second press asks first; No leaves the queue at one row, and the later Yes adds a second.
    person.Answers({Answer::No});
    Click("ButtonEmail");
    EXPECT_EQ(person.events, std::vector<std::string>{again}) << "the saved signature is not saved again";
    EXPECT_EQ(Queued(), 1);
    person.Answers({Answer::Yes});
    Click("ButtonEmail");
    EXPECT_EQ(Queued(), 2);
}

TEST_F(FrmPakbonMailTest, WithTheOptionOnASavedSignedNoteIsQueuedByItselfOnce) {
    // With mailSignedDeliveryNote on, saving a signed note also queues its mail and the notice
    // names the address.
    Settings.mailSignedDeliveryNote = true;
    Sign();
    Click("ButtonOpslaan");
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: De pakbon is opgeslagen in " + NotePath() +
                                                      ". Hij gaat ook per e-mail naar inkoop@jansen-utrecht.nl."});
    EXPECT_EQ(Queued(), 1);
    person.events.clear();
    // Yes answers the replace question for the note already saved as signed; this save queues
    // nothing more and the notice has no mail sentence.
    person.Answers({Answer::Yes});
    Sign();
    Click("ButtonOpslaan");
    EXPECT_EQ(Queued(), 1) << "saving the note again sends no second mail";
    EXPECT_EQ(person.events.back(), "inform: De pakbon is opgeslagen in " + NotePath() + ".");
}
