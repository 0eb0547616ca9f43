/*
 * Tests the management form TFormBeheer by clicking its buttons by object name, while a fake
 * person records every message, question and shown screen as an event string. The StoreTest
 * fixture supplies the database, that person and the global selection, and SetUp adds customer 12
 * so SelectJansen can search for it and select it. The tests check the built layout and that the
 * window title follows the global SelectedCustomer each time the form is shown. They also check
 * what Klaar, reset and customer selection do to that global, and that the added buttons lie in
 * free space. One separate test runs its own private database server to see how reset reconnects
 * after a restart.
 */
#include "backoffice/FrmBeheer.h"
#include "base/Clock.h"
#include "context/Selection.h"
#include "context/Settings.h"
#include "settings/LocalDatabase.h"
#include "store/Schema.h"
#include "support/FormChecks.h"
#include "support/PrivateServer.h"
#include "support/TestDatabase.h"
#include "visit/CustomerSelection.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {
// Builds the event string the fake person records when a screen is shown, from the enum's integer
// value, so expectations need not spell out the number.
std::string Shown(Screen screen) { return "show: " + std::to_string(static_cast<int>(screen)); }

// Both reset tests expect this exact message first; the reconnect test expects kNoConnection after
// it when the server is down.
const char* const kResetWarning =
    "inform: Let op, een eventuele klantselectie gaat nu ook verloren (bestellingen blijven wel bestaan). Begin "
    "weer met Selecteer klant.";
const char* const kNoConnection = "inform: Connectie met de lokale MySQLdatabase kon niet worden gemaakt.";
}  // namespace

class ManagementScreenTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Customer 12 must exist in klantlijst for SearchCustomers to find it; the title tests
        // later expect these fields joined as number, name, street with house number, and place.
        Exec(
            "insert into klantlijst(klantnummer,achternaam,straatnaam,huisnummer,plaats) "
            "values(12,'Jansen','Dorpsstraat','1','Utrecht')");
    }
    void SelectJansen() {
        SearchCustomers("Jansen");
        // An ASSERT inside a helper returns only from the helper, so a failed selection lets the
        // calling test go on and its later expectations on SelectedCustomer fail instead.
        ASSERT_TRUE(SelectCustomer());
    }
    // The button is found by object name and dereferenced without a check, so the name must match
    // a child of the form exactly.
    void Click(const char* name) { form.findChild<QPushButton*>(name)->click(); }
    std::string Title() const { return form.windowTitle().toStdString(); }

    // Constructed with the fixture, before SetUp runs, so the form already exists when customer 12
    // is inserted; the tests rely on what it shows at each show, not at construction.
    TFormBeheer form;
};

TEST_F(ManagementScreenTest, LayoutAsBuilt) {
    // Before the first show the title is the designed one; only showing the form replaces it with
    // the title that names the selection, as the next test shows.
    EXPECT_EQ(Title(), "ZIVO // Beheer");
    EXPECT_EQ(form.size(), QSize(934, 662));
    EXPECT_EQ(form.font().pixelSize(), 25);
    EXPECT_EQ(form.findChild<QWidget*>("PanelBeheer")->geometry(), QRect(0, 0, 934, 662));
    // Each entry pairs an object name and caption with a rectangle given as x, y, width and
    // height.
    const std::vector<PlacedControl> controls = {
        {"ButtonSelectKlant", "Selecteer klant", {40, 5, 233, 75}},
        {"ButtonInzien", "Inzien", {40, 94, 233, 75}},
        {"LabelInzienEnOpnieuw", "bestellingen van deze klant inzien (en leeggooien)", {296, 115, 555, 30}},
        {"ButtonBestellingKlaar", "Klaar", {40, 175, 233, 75}},
        {"LabelBestellingKlaar", "bestellingen van deze klant zijn af", {296, 196, 374, 30}},
        {"ButtonSendBestellingen", "Upload bestellingen", {40, 256, 233, 75}},
        {"ButtonSync", "Sync lijsten", {40, 338, 233, 75}},
        {"LabelSync", "assortiment en klanten", {296, 359, 251, 30}},
        {"SyncVrd", "Sync voorraad", {40, 418, 233, 75}},
        {"LabelSyncVrd", "wat zit er in de bus", {296, 439, 213, 30}},
        {"ButtonOverzicht", "Overzicht", {40, 499, 233, 75}},
        {"ButtonInstellingen", "Instellingen", {40, 578, 233, 75}},
        {"ButtonBeheerSluiten", "Terug", {789, 5, 121, 104}},
        {"ButtonResetDBconnection", "Reset database connectie", {789, 552, 121, 101}}};
    ExpectPlaced(form, controls);
    // Streaming the name into the failure message tells which control was found disabled.
    for (const PlacedControl& c : controls) EXPECT_TRUE(form.findChild<QWidget*>(c.name)->isEnabled()) << c.name;
}

TEST_F(ManagementScreenTest, TitleSaysWhichCustomerIsSelectedEachTimeItOpens) {
    form.show();
    // With no customer selected the title ends in a fixed text instead of the customer's fields.
    EXPECT_EQ(Title(), "ZIVOSales // Beheer - geen klant geselecteerd");
    form.close();

    SelectJansen();
    form.show();
    EXPECT_EQ(Title(), "ZIVOSales // Beheer - 12, Jansen, Dorpsstraat 1, Utrecht");
    form.close();

    // The customer was finished elsewhere: the next opening no longer names him.
    SelectedCustomer = -1;
    form.show();
    EXPECT_EQ(Title(), "ZIVOSales // Beheer - geen klant geselecteerd");
}

TEST_F(ManagementScreenTest, KlaarFinishesTheLastCustomerAndTheTitleNoLongerNamesHim) {
    SelectJansen();
    form.show();
    person.events.clear();
    // The queued Yes answers the confirmation Klaar asks; after it the visit is finished and
    // SelectedCustomer is back at -1.
    person.Answers({Answer::Yes});
    Click("ButtonBestellingKlaar");
    EXPECT_EQ(person.events.front(), "ask: Bestellingen klaar melden voor deze klant?");
    EXPECT_EQ(SelectedCustomer, -1);
    EXPECT_EQ(Title(), "ZIVOSales // Beheer - geen klant geselecteerd");
    // Closing and reopening shows that the title is rebuilt on show as well, not only changed by
    // the click.
    form.close();
    form.show();
    EXPECT_EQ(Title(), "ZIVOSales // Beheer - geen klant geselecteerd");
}

TEST_F(ManagementScreenTest, SelectCustomerIsRefusedWhileOneIsSelected) {
    SelectJansen();
    person.events.clear();
    form.show();
    // The refusal comes before any customer list is shown, so the form stays open.
    Click("ButtonSelectKlant");
    EXPECT_EQ(person.events, std::vector<std::string>{
                                 "inform: Er is nog een klant geselecteerd. Die moet eerst Klaar gemeld of weggegooid "
                                 "worden voordat een andere klant gekozen kan worden."});
    EXPECT_TRUE(form.isVisible());
}

TEST_F(ManagementScreenTest, SelectCustomerShowsTheListAndThenReturnsToTheMainMenu) {
    struct Case {
        const char* name;
        bool chooses;
    };
    // Both ways out of the customer list leave the management form closed; only the case that
    // chooses moves SelectedCustomer from -1 to 12.
    for (const Case& c : {Case{"Terug in the list", false}, Case{"a customer chosen", true}}) {
        SelectedCustomer = -1;
        person.events.clear();
        // The callback runs at the moment the list screen is shown, so a customer is selected
        // while the click is still being handled.
        person.OnShow(Screen::Klantlijst, [&] {
            if (c.chooses) SelectJansen();
        });
        form.show();
        Click("ButtonSelectKlant");
        EXPECT_EQ(person.events, std::vector<std::string>{Shown(Screen::Klantlijst)}) << c.name;
        EXPECT_FALSE(form.isVisible()) << c.name;
        EXPECT_EQ(SelectedCustomer, c.chooses ? 12 : -1) << c.name;
    }
}

TEST_F(ManagementScreenTest, ButtonsOpenTheirScreensAndTerugCloses) {
    form.show();
    // The three screens open in click order and none of them closes the form; only Terug does.
    for (const char* name : {"ButtonInzien", "ButtonOverzicht", "ButtonInstellingen"}) Click(name);
    EXPECT_EQ(person.events,
              (std::vector<std::string>{Shown(Screen::Besteloverzicht), Shown(Screen::OverzichtZIVOSales),
                                        Shown(Screen::Instellingen)}));
    EXPECT_TRUE(form.isVisible());
    Click("ButtonBeheerSluiten");
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ManagementScreenTest, ResetEndsTheSelectionButKeepsTheOrders) {
    SelectJansen();
    form.show();
    person.events.clear();
    Click("ButtonResetDBconnection");
    // With a customer selected, reset gives just the warning and no connection error, since the
    // test database is reachable.
    EXPECT_EQ(person.events, std::vector<std::string>{kResetWarning});
    EXPECT_EQ(SelectedCustomer, -1);
    EXPECT_EQ(Title(), "ZIVOSales // Beheer - geen klant geselecteerd");
    // The main menu's title is cleared as well, so reset changes window titles beyond this form.
    EXPECT_EQ(WindowTitles.mainMenu, "ZIVO // Sales - geen klant geselecteerd");

    person.events.clear();
    SelectJansen();
    // The orders from the first selection are still in bestelling after reset (four rows), so
    // reset dropped only the selection.
    EXPECT_EQ(QueryInt("select count(*) from bestelling where klantnummer=12"), 4);
    // The second selection finds those rows and answers with the notice that the existing orders
    // will be added to.
    EXPECT_EQ(person.events, std::vector<std::string>{
                                 "inform: Er waren al bestellingen voor deze klant, deze zullen aangevuld worden. "
                                 "Kijk eventueel via beheer wat er in staat."});
}

// The database server restarts while the application runs: the reset connects at once,
// and says so when the server is not there.
TEST(ManagementReconnectTest, ResetAfterAServerRestartGivesAWorkingConnection) {
    // This test has no fixture, so it clears process-wide state itself at both ends and points the
    // global DMsales at its own data module.
    ResetProcessState();
    ScratchFolder folder;
    FakePerson person;
    TDMsales dm;
    DMsales = &dm;
    PrivateServer server;
    ASSERT_TRUE(server.Start());
    TSettings values;
    // The host setting takes the private server's socket; settings are saved and loaded before the
    // local database is created on that server.
    values.SQLDB_Host = server.Socket();
    values.SQLDB_DBnaam = "zivo_reset";
    values.SQLDB_User = "root";
    SaveSettings(values);
    LoadSettings();
    CreateLocalDatabase("zivo_reset");
    TFormBeheer form;
    form.show();

    // Stopping and starting the server breaks the open connection; the reset button is what must
    // make a new one.
    ASSERT_TRUE(server.Stop());
    ASSERT_TRUE(server.Start());
    person.events.clear();
    form.findChild<QPushButton*>("ButtonResetDBconnection")->click();
    EXPECT_EQ(person.events, std::vector<std::string>{kResetWarning});
    EXPECT_TRUE(dm.DBsales.Connected());
    // An insert reporting one affected row shows the new connection really works, not only that
    // Connected returns true.
    EXPECT_EQ(dm.DBsales.Execute("insert into klantlijst(klantnummer,achternaam) values(1,'Jansen')"), 1u);

    ASSERT_TRUE(server.Stop());
    person.events.clear();
    form.findChild<QPushButton*>("ButtonResetDBconnection")->click();
    // With the server stopped the warning still comes first, then the connection failure, and the
    // data module stays disconnected.
    EXPECT_EQ(person.events, (std::vector<std::string>{kResetWarning, kNoConnection}));
    EXPECT_FALSE(dm.DBsales.Connected());
    // DMsales points at a local that is about to be destroyed, so it is cleared before the test
    // ends.
    DMsales = nullptr;
    ResetProcessState();
}

TEST_F(ManagementScreenTest, PakbonBesideKlaarOpensTheNoteOfTheVisitFinishedLastAndPakbonNaKlaarAfterTheLastBox) {
    ExpectPlaced(form, {{"ButtonPakbon", "Pakbon", {789, 175, 121, 75}}});
    form.show();
    ExpectInFreeSpace(form, "ButtonPakbon");
    // Before any visit is finished there is no note to open, so only the notice appears.
    Click("ButtonPakbon");
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: Er is nog geen klant klaar gemeld."});

    SelectJansen();
    // With deliveryNoteAfterFinish on, Klaar shows the Pakbon screen after its question and
    // notice, and Pakbon then opens the same finished visit's note again.
    Settings.deliveryNoteAfterFinish = true;
    person.events.clear();
    person.Answers({Answer::Yes});
    Click("ButtonBestellingKlaar");
    EXPECT_EQ(person.events, (std::vector<std::string>{"ask: Bestellingen klaar melden voor deze klant?",
                                                       "inform: Klaar. Sluit af of selecteer een nieuwe klant.",
                                                       Shown(Screen::Pakbon)}));
    person.events.clear();
    Click("ButtonPakbon");
    EXPECT_EQ(person.events, std::vector<std::string>{Shown(Screen::Pakbon)});
}

// The added button takes space the layout table leaves free, beside "Overzicht".
TEST_F(ManagementScreenTest, DagafsluitingCoversNoControlAndOpensTheCount) {
    ExpectPlaced(form, {{"ButtonDagafsluiting", "Dagafsluiting", {296, 499, 233, 75}}});
    form.show();
    ExpectInFreeSpace(form, "ButtonDagafsluiting");
    Click("ButtonDagafsluiting");
    EXPECT_EQ(person.events, std::vector<std::string>{Shown(Screen::Dagafsluiting)});
    EXPECT_TRUE(form.isVisible());
}

// Beside "Dagafsluiting", in space the layout table leaves free.
TEST_F(ManagementScreenTest, LaadcontroleCoversNoControlAndOpensTheLoadCheck) {
    ExpectPlaced(form, {{"ButtonLaadcontrole", "Laadcontrole", {545, 499, 233, 75}}});
    form.show();
    ExpectInFreeSpace(form, "ButtonLaadcontrole");
    Click("ButtonLaadcontrole");
    EXPECT_EQ(person.events, std::vector<std::string>{Shown(Screen::Laadcontrole)});
    EXPECT_TRUE(form.isVisible());
}

// In the free right column; when the last backup was made in the free space under the counts.
TEST_F(ManagementScreenTest, ReservekopieMakesABackupAndTheLabelSaysWhenAndWhere) {
    ExpectPlaced(form, {{"ButtonReservekopie", "Reservekopie", {789, 256, 121, 104}}});
    form.show();
    ExpectInFreeSpace(form, "ButtonReservekopie");
    ExpectInFreeSpace(form, "LabelLaatsteReservekopie");
    // Reads the label afresh at each call, so it sees the text set after a backup.
    const auto lastBackup = [this] {
        return form.findChild<QLabel*>("LabelLaatsteReservekopie")->text().toStdString();
    };
    EXPECT_EQ(lastBackup(), "Nog geen reservekopie");

    Click("ButtonReservekopie");
    // Without saved backup settings the click opens the Reservekopie screen for the passphrase and
    // makes no backup.
    EXPECT_EQ(person.events, std::vector<std::string>{Shown(Screen::Reservekopie)}) << "the passphrase first";

    // The fixed clock gives both the file name, with date and time as yyyymmdd-hhmm, and the
    // label's dd-mm-yyyy hh:mm text.
    SetFixedClock(LocalTime{2024, 3, 5, 19, 5, 0});
    const std::string stick = folder.File("stick");
    // Once a passphrase and a target folder are saved, the click makes the backup at once and
    // reports the .tar.gpg file inside that folder.
    SaveBackupSettings("Bus 07 wachtwoord", stick);
    person.events.clear();
    Click("ButtonReservekopie");
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: De reservekopie is gemaakt: " + stick +
                                                      "/ZIVOSales-20240305-1905.tar.gpg"});
    EXPECT_EQ(lastBackup(), "Laatste reservekopie: 05-03-2024 19:05, " + stick);
}
