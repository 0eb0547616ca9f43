/*
 * Tests the outgoing screen, which lists in one grid the finished orders without an upload date
 * and the mails that wait, failed or were sent today. From that grid the person can send again,
 * correct an address or delete a mail. SetUp builds three orders and five mails with their files.
 * The tests find controls by object name, click them and read the grid back through GridRows, with
 * the person's answers queued in person.Answers and the replies recorded in person.events.
 */
#include "app/FrmZIVOSales.h"
#include "base/TextFile.h"
#include "context/Settings.h"
#include "exchange/FrmUitgaand.h"
#include "exchange/MailStates.h"
#include "support/FormChecks.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {
class FrmUitgaandTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Two finished orders wait for the web shop; the second went out without an answer.
        AddOrder(123, 325, "aanvul", "2024-03-05 14:30:00", 1);
        AddOrder(124, 325, "restock", "2024-03-05 14:30:00", 1);
        AddOrder(125, 325, "destroy", "2024-03-05 14:30:00", 1);
        // Order 125 has its upload date, so it never shows in the grid.
        Exec("update bestelling set uploaddatum=now() where bestelnummer=125");
        // Order 124 has both its xml and an .onderweg file, and the grid shows it as onbekend.
        for (const char* file : {"123.xml", "124.xml", "124.onderweg", "125.xml"})
            WriteFileBytes(BestelFolder() + "/" + file, "");
        AddMail(1, "inkoop@jansen.nl", "wacht", 0, "null", "null");
        AddMail(2, "fout@bakker.nl", "geweigerd", 1, "'550 5.1.1 User unknown'", "null");
        AddMail(3, "info@visser.nl", "onbekend", 1, "null", "null");
        AddMail(4, "kassa@jansen.nl", "verstuurd", 1, "null", "concat(curdate(),' 14:05:00')");
        // Mail 5 was sent yesterday and is left out of the grid. Mail 4, sent today, stays in it.
        AddMail(5, "oud@jansen.nl", "verstuurd", 1, "null", "curdate() - interval 1 day");
    }
    // Writes the mail file with only a To header and a body, then inserts its row. reply and sent
    // are pasted into the SQL as given, so each carries its own quotes or is a SQL expression.
    // With no attempts, the last attempt stays null.
    void AddMail(int number, const std::string& to, const std::string& state, int attempts, const std::string& reply,
                 const std::string& sent) {
        const std::string file = "mail" + std::to_string(number) + ".eml";
        ForceDirectories(OutboxFolderIn(Settings.ExeFolder));
        WriteFileBytes(OutboxFolderIn(Settings.ExeFolder) + "/" + file, "To: " + to + "\r\n\r\nx\r\n");
        Exec(
            "insert into uitgaandemail (mailnummer,messageid,bestand,van,aan,onderwerp,status,pogingen,laatstepoging,"
            "antwoord,aangemaakt,verstuurd) values(" +
            std::to_string(number) + ",'<" + std::to_string(number) + "@zivo.nl>','" + file + "','bus@zivo.nl','" + to +
            "','Pakbon 05-03-2024','" + state + "'," + std::to_string(attempts) + "," +
            (attempts ? "'2024-03-05 14:31:00'" : "null") + "," + reply + ",now()," + sent + ")");
    }
    // Controls are looked up by their object names, the same names the layout test checks.
    QTableWidget* Grid() { return form.findChild<QTableWidget*>("DBGridUitgaand"); }
    void Select(int row) { Grid()->selectRow(row); }
    void Click(const char* name) { form.findChild<QPushButton*>(name)->click(); }

    TFormUitgaand form;
};
}  // namespace

TEST_F(FrmUitgaandTest, LayoutAsBuilt) {
    EXPECT_EQ(form.windowTitle().toStdString(), "ZIVO // Uitgaand");
    EXPECT_EQ(form.size(), QSize(934, 662));
    // Each control's object name, text and rectangle are fixed here, and each is then checked with
    // ExpectInFreeSpace.
    ExpectPlaced(form, {{"DBGridUitgaand", "", {10, 10, 914, 430}},
                        {"LabelAdres", "Nieuw adres", {10, 458, 170, 30}},
                        {"EditAdres", "", {190, 454, 734, 40}},
                        {"ButtonNuVersturen", "Nu versturen", {10, 532, 170, 120}},
                        {"ButtonOpnieuw", "Opnieuw", {196, 532, 170, 120}},
                        {"ButtonAdresWijzigen", "Adres wijzigen", {382, 532, 170, 120}},
                        {"ButtonVerwijderen", "Verwijderen", {568, 532, 170, 120}},
                        {"ButtonUitgaandSluiten", "Terug", {754, 532, 170, 120}}});
    for (const char* name : {"DBGridUitgaand", "LabelAdres", "EditAdres", "ButtonNuVersturen", "ButtonOpnieuw",
                             "ButtonAdresWijzigen", "ButtonVerwijderen", "ButtonUitgaandSluiten"})
        ExpectInFreeSpace(form, name);
}

TEST_F(FrmUitgaandTest, EveryOrderAndMailThatHasNotLeftOneRowEachAndTheMainMenuCountsThem) {
    form.show();
    QStringList titles;
    for (int column = 0; column < Grid()->columnCount(); ++column)
        titles << Grid()->horizontalHeaderItem(column)->text();
    EXPECT_EQ(titles, QStringList({"Soort", "Wat", "Status", "Pogingen", "Laatste poging"}));
    const std::vector<std::string> rows = GridRows(*Grid());
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], "Bestelling|123|wacht||");
    // For order 124 only the columns up to Pogingen are compared. Its last column is not checked.
    EXPECT_EQ(rows[1].substr(0, std::string("Bestelling|124|onbekend||").size()), "Bestelling|124|onbekend||");
    EXPECT_EQ(rows[2], "E-mail|inkoop@jansen.nl, Pakbon 05-03-2024|wacht|0|");
    // A refused mail shows the server's reply after its state, and its last attempt as
    // day-month-year hours:minutes.
    EXPECT_EQ(rows[3], "E-mail|fout@bakker.nl, Pakbon 05-03-2024|geweigerd: 550 5.1.1 User unknown|1|05-03-2024 14:31");
    EXPECT_EQ(rows[4], "E-mail|info@visser.nl, Pakbon 05-03-2024|onbekend|1|05-03-2024 14:31");
    // A sent mail shows the time it was sent after its state.
    EXPECT_EQ(rows[5], "E-mail|kassa@jansen.nl, Pakbon 05-03-2024|verstuurd 14:05|1|05-03-2024 14:31");

    TFormZIVOSales mainMenu;
    QPushButton* button = mainMenu.findChild<QPushButton*>("ButtonUitgaand");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), QRect(714, 336, 250, 250));
    ExpectInFreeSpace(mainMenu, "ButtonUitgaand");
    // The 5 counts the two orders and the three mails not yet sent. The sent mail in row 5 is left
    // out.
    EXPECT_EQ(button->text(), "Uitgaand (5)");
    // Once nothing waits, the click opens the screen and the caption loses its count.
    Exec("delete from uitgaandemail where status<>'verstuurd'");
    Exec("update bestelling set uploaddatum=now()");
    button->click();
    EXPECT_EQ(person.events, std::vector<std::string>{"show: " + std::to_string(int(Screen::Uitgaand))});
    EXPECT_EQ(button->text(), "Uitgaand");
}

TEST_F(FrmUitgaandTest, OpnieuwPutsARefusedMailBackAfterItsAddressWasCorrectedAndAnUnknownOneAfterYes) {
    form.show();
    // Row 3 is the refused mail 2. Selecting it puts its address into the edit box.
    Select(3);
    EXPECT_EQ(form.findChild<QLineEdit*>("EditAdres")->text(), "fout@bakker.nl");
    form.findChild<QLineEdit*>("EditAdres")->setText("inkoop@bakker.nl");
    // Changing the address rewrites the To line in the mail file and informs the person. Opnieuw
    // then sets the mail waiting without asking and keeps its one attempt.
    Click("ButtonAdresWijzigen");
    Click("ButtonOpnieuw");
    EXPECT_EQ(GridRows(*Grid())[3], "E-mail|inkoop@bakker.nl, Pakbon 05-03-2024|wacht|1|05-03-2024 14:31");
    EXPECT_EQ(ReadFileBytes(OutboxFolderIn(Settings.ExeFolder) + "/mail2.eml"), "To: inkoop@bakker.nl\r\n\r\nx\r\n");

    // Row 4 is the mail whose state is unknown. Opnieuw asks first, and No leaves it as it was.
    Select(4);
    person.Answers({Answer::No});
    Click("ButtonOpnieuw");
    EXPECT_EQ(GridRows(*Grid())[4], "E-mail|info@visser.nl, Pakbon 05-03-2024|onbekend|1|05-03-2024 14:31");
    person.Answers({Answer::Yes});
    Click("ButtonOpnieuw");
    EXPECT_EQ(GridRows(*Grid())[4], "E-mail|info@visser.nl, Pakbon 05-03-2024|wacht|1|05-03-2024 14:31");
    const std::string unknown = "ask: Deze e-mail is misschien al aangekomen. Toch nog een keer versturen?";
    EXPECT_EQ(person.events, (std::vector<std::string>{"inform: De e-mail gaat nu naar inkoop@bakker.nl. Met "
                                                       "\"Opnieuw\" wordt hij verstuurd.",
                                                       unknown, unknown}));
}

TEST_F(FrmUitgaandTest, VerwijderenRemovesAMailThatWasNotSentAfterAQuestion) {
    form.show();
    const std::string question =
        "ask: De e-mail aan inkoop@jansen.nl (Pakbon 05-03-2024) verwijderen? Hij wordt dan niet verstuurd.";
    // Row 2 is the waiting mail 1. No keeps it, and Yes removes both its row and its file.
    Select(2);
    person.Answers({Answer::No});
    Click("ButtonVerwijderen");
    EXPECT_EQ(GridRows(*Grid()).size(), 6u);
    person.Answers({Answer::Yes});
    Click("ButtonVerwijderen");
    EXPECT_EQ(GridRows(*Grid()).size(), 5u);
    EXPECT_FALSE(FileExists(OutboxFolderIn(Settings.ExeFolder) + "/mail1.eml"));

    // After the removal the sent mail has moved up to row 4. Neither it nor an order can be
    // removed, and each refusal is told to the person.
    Select(4);  // the sent mail
    Click("ButtonVerwijderen");
    Select(0);  // an order
    Click("ButtonVerwijderen");
    EXPECT_EQ(person.events, (std::vector<std::string>{question, question, "inform: Deze e-mail is al verstuurd.",
                                                       "inform: Kies eerst een e-mail in de lijst."}));
    EXPECT_EQ(GridRows(*Grid()).size(), 5u);
}
