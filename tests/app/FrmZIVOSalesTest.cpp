/*
 * Tests the main menu form against a test database and folder. The fixture's person records every
 * message and screen opening as a string, such as "inform: …" or "show: n". Tests set the shared
 * Settings.persnr and SelectedCustomer before clicking, and clear person.events so only the events
 * of that click are compared. The tests cover the layout and the button guards. They also cover
 * start-up: the settings file, the day log, removal of crash leftovers, resuming the customer of
 * an open order, an unreachable database, and opening the settings screen by itself. The last
 * tests cover how and when the seventeen screens are made.
 */
#include "app/FrmScreens.h"
#include "app/FrmZIVOSales.h"
#include "base/Clock.h"
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "context/Selection.h"
#include "support/CrashedWrite.h"
#include "support/FormChecks.h"
#include "support/TestDatabase.h"
#include "ui/FirstPaint.h"
#include "ui/Handlers.h"
#include "ui/ScreenRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {
// The expected event string for opening a screen, using the enum's integer value.
std::string Shown(Screen screen) { return "show: " + std::to_string(static_cast<int>(screen)); }
}  // namespace

class MainMenuTest : public StoreTest {
protected:
    // Writes the settings file that the start-up reads.
    void SaveWith(int persnr, const std::string& host) {
        // Starts from the test server settings for this database, so only the personnel number and
        // host differ from a working setup.
        TSettings values = TestServerSettings(database.Name());
        values.persnr = persnr;
        values.SQLDB_Host = host;
        SaveSettings(values);
    }
    // Clicks the button with this object name.
    void Click(const char* name) { form.findChild<QPushButton*>(name)->click(); }
    std::string Title() const { return form.windowTitle().toStdString(); }

    TFormZIVOSales form;
};

TEST_F(MainMenuTest, LayoutAsBuilt) {
    EXPECT_EQ(Title(), "ZIVO // Sales");
    // Fixed pixel geometry; the four buttons are checked by name, caption and rectangle.
    EXPECT_EQ(form.size(), QSize(984, 662));
    EXPECT_EQ(form.font().pixelSize(), 35);
    EXPECT_EQ(form.findChild<QWidget*>("PanelZIVOSales")->geometry(), QRect(0, 0, 984, 662));
    ExpectPlaced(form, {{"ButtonBeheer", "Beheer", {80, 56, 250, 250}},
                        {"ButtonSchap", "Schapcontrole", {432, 56, 250, 250}},
                        {"ButtonAanvullijst", "Aanvullen", {80, 336, 250, 250}},
                        {"ButtonPick", "Verzamelen", {432, 336, 250, 250}}});
}

TEST_F(MainMenuTest, GuardsComeBeforeTheScreens) {
    const std::string noPersnr = "inform: Er is geen geldig personeelsnummer geregistreerd";
    const std::string noCustomer = "inform: Selecteer eerst bij beheer de juiste klant";
    struct Case {
        int persnr;
        int customer;
        const char* button;
        std::string expected;
    };
    // In these cases persnr -1 refuses every button, even with customer 12, so the personnel check
    // comes first. The values 0, -2 and 7 pass it. Customer -1 then refuses the three customer
    // screens but not Beheer, while customer 0 passes.
    for (const Case& c : {Case{-1, -1, "ButtonBeheer", noPersnr}, Case{-1, 12, "ButtonSchap", noPersnr},
                          Case{-1, 12, "ButtonAanvullijst", noPersnr}, Case{-1, -1, "ButtonPick", noPersnr},
                          Case{0, -1, "ButtonBeheer", Shown(Screen::Beheer)}, Case{0, -1, "ButtonSchap", noCustomer},
                          Case{0, -1, "ButtonAanvullijst", noCustomer}, Case{-2, -1, "ButtonPick", noCustomer},
                          Case{0, 12, "ButtonSchap", Shown(Screen::Schapcontrole)},
                          Case{0, 0, "ButtonAanvullijst", Shown(Screen::Aanvullen)},
                          Case{7, 12, "ButtonPick", Shown(Screen::Verzamelen)}}) {
        Settings.persnr = c.persnr;
        SelectedCustomer = c.customer;
        // Clears the events so only this click's events are compared.
        person.events.clear();
        Click(c.button);
        EXPECT_EQ(person.events, std::vector<std::string>{c.expected})
            << c.button << " persnr " << c.persnr << " customer " << c.customer;
    }
}

// The route opens without a selected customer too: a customer is chosen there.
TEST_F(MainMenuTest, RouteCoversNoControlAndHasThePersonnelNumberGuard) {
    ExpectPlaced(form, {{"ButtonRoute", "Route", {714, 56, 250, 250}}});
    // The Route button must not overlap any other control.
    ExpectInFreeSpace(form, "ButtonRoute");
    struct Case {
        int persnr;
        int customer;
        std::string expected;
    };
    for (const Case& c : {Case{-1, -1, "inform: Er is geen geldig personeelsnummer geregistreerd"},
                          Case{0, -1, Shown(Screen::Route)}, Case{0, 12, Shown(Screen::Route)}}) {
        Settings.persnr = c.persnr;
        SelectedCustomer = c.customer;
        person.events.clear();
        Click("ButtonRoute");
        EXPECT_EQ(person.events, std::vector<std::string>{c.expected}) << c.persnr << " " << c.customer;
    }
}

TEST_F(MainMenuTest, StartUpReadsThePersonnelNumberFromTheSettingsFile) {
    // A settings file with persnr -1, read when the form is shown, makes the next button refuse.
    SaveWith(-1, TestServerSocket());
    form.show();
    Click("ButtonBeheer");
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: Er is geen geldig personeelsnummer geregistreerd"});
}

TEST_F(MainMenuTest, StartUpCreatesTodaysDayLogOnceAndKeepsAnExistingOne) {
    // The fixed clock fixes the day folder to bestel/20240131.
    SetFixedClock(LocalTime{2024, 1, 31, 14, 5});
    struct Case {
        bool existing;
        std::string content;
    };
    // The first case has no log, and start-up must make an empty one. The second has an existing
    // log whose bytes must stay unchanged.
    for (const Case& c : {Case{false, ""}, Case{true, "20240131 09:00 eerder\r\n"}}) {
        ForceDirectories(folder.File("bestel/20240131"));
        const std::string log = folder.File("bestel/20240131/LogVandaag.txt");
        // Removed so the first case starts without a log; the second case writes its own copy.
        std::remove(log.c_str());
        if (c.existing) WriteFileBytes(log, c.content);
        TFormZIVOSales menu;
        menu.show();
        ASSERT_TRUE(FileExists(log));
        EXPECT_EQ(ReadFileBytes(log), c.content);
        // Without an open order, the caption says no customer is selected.
        EXPECT_EQ(menu.windowTitle().toStdString(), "ZIVO // Sales - geen klant geselecteerd");
    }
    // Neither case may produce a message.
    EXPECT_EQ(person.events, std::vector<std::string>{});
}

TEST_F(MainMenuTest, StartUpRemovesWhatACrashLeftInItsOwnFoldersAndNothingElse) {
    SetFixedClock(LocalTime{2024, 1, 31, 14, 5});
    // Our own files, each with a replacement that a crash cut off.
    const std::vector<std::string> ours = {"assortiment.csv", "bestel/501.xml", "bestel/20240130/501.txt",
                                           "bestel/20240131/Backup1405.txt"};
    std::vector<std::string> leftovers;
    for (const std::string& name : ours) {
        ForceDirectories(std::filesystem::path(folder.File(name)).parent_path());
        WriteFileBytes(folder.File(name), name + "\r\n");
        // The original content survives, and the returned name is the temporary file the cut-off
        // replace left next to it.
        const std::string leftover = CrashWhileReplacing(folder.File(name), "a longer new text\r\n");
        ASSERT_NE(leftover, "") << name;
        leftovers.push_back(std::filesystem::path(name).replace_filename(leftover));
    }
    // A temporary name in another pattern, in today's folder, that start-up must also remove.
    leftovers.push_back("bestel/20240131/Pakbon.pdf.tmp-Ab12Cd");  // as saved documents had it
    WriteFileBytes(folder.File(leftovers.back()), "%PDF");
    // Names like ours that are not ours, and temporary names in folders that are not ours.
    const std::vector<std::string> others = {".501.xml.abcdef",
                                             "bestel/.501.xml.tmp-abc",
                                             "bestel/20240130/501.txt.tmp",
                                             "bestel/.501.xml.swp",
                                             "eigen/.x.tmp-abcdef",
                                             "bestel/archief/.501.xml.tmp-abcdef",
                                             "bestel/2024013/.x.tmp-abcdef"};
    // These sit outside the patterns or folders start-up cleans, so their "theirs" text must
    // survive.
    for (const std::string& name : others) {
        ForceDirectories(std::filesystem::path(folder.File(name)).parent_path());
        WriteFileBytes(folder.File(name), "theirs\r\n");
    }

    form.show();
    for (const std::string& name : leftovers) EXPECT_FALSE(std::filesystem::exists(folder.File(name))) << name;
    // Removing a leftover must leave the original file intact.
    for (const std::string& name : ours) EXPECT_EQ(ReadFileBytes(folder.File(name)), name + "\r\n");
    for (const std::string& name : others) EXPECT_EQ(ReadFileBytes(folder.File(name)), "theirs\r\n") << name;
}

TEST_F(MainMenuTest, StartUpResumesTheCustomerOfAnOpenOrderAndTheCaptionFollows) {
    Exec(
        "insert into klantlijst(klantnummer,achternaam,straatnaam,huisnummer,plaats) "
        "values(12,'Jansen','Dorpsstraat','1','Utrecht')");
    // An open (status 0) destroy order for customer 12 is enough to make start-up select that
    // customer.
    Exec("insert into bestelling values(1,12,now(),0,null,'destroy',null)");
    form.show();
    EXPECT_EQ(SelectedCustomer, 12);
    // The caption shows number, surname, street with house number, and place.
    EXPECT_EQ(Title(), "ZIVO // Sales - 12, Jansen, Dorpsstraat 1, Utrecht");
}

TEST_F(MainMenuTest, AnUnreachableDatabaseIsToldOnceAndTheMenuStillWorks) {
    // A socket path with no server behind it.
    SaveWith(0, folder.File("no-server.sock"));
    form.show();
    // The failure is reported exactly once.
    EXPECT_EQ(person.events,
              std::vector<std::string>{"inform: Connectie met de lokale MySQLdatabase kon niet worden gemaakt."});
    EXPECT_EQ(Title(), "ZIVO // Sales - geen klant geselecteerd");
    // The day log is still written without a database.
    EXPECT_TRUE(FileExists(DayLogPath()));

    person.events.clear();
    Click("ButtonBeheer");
    Click("ButtonSchap");
    // Beheer still opens; Schapcontrole refuses because no customer could be resumed.
    EXPECT_EQ(person.events,
              (std::vector<std::string>{Shown(Screen::Beheer), "inform: Selecteer eerst bij beheer de juiste klant"}));
}

TEST_F(MainMenuTest, TheSettingsScreenOpensByItselfOnceTheMainMenuShowsWhenTheWebShopIsNotSetUp) {
    struct Case {
        const char* domein;
        const char* user;
        const char* token;
        bool opens;
    };
    // The first case has domain, user and token all set and must not open settings. Each of the
    // other cases leaves one of them empty and must open it.
    for (const Case& c : {Case{"shop.example", "bus4", "geheim", false}, Case{"", "bus4", "geheim", true},
                          Case{"shop.example", "", "geheim", true}, Case{"shop.example", "bus4", "", true}}) {
        SCOPED_TRACE(std::string(c.domein) + "|" + c.user + "|" + c.token);
        TSettings values = TestServerSettings(database.Name());
        values.Domein = c.domein;
        values.filuser = c.user;
        values.filtoken = c.token;
        SaveSettings(values);
        person.events.clear();
        TFormZIVOSales menu;
        menu.show();
        // Nothing opens during show(), only after the window is exposed and its events are
        // processed.
        EXPECT_EQ(person.events, std::vector<std::string>{});  // not before the menu is on the screen
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        QApplication::processEvents();
        EXPECT_EQ(person.events,
                  c.opens ? std::vector<std::string>{Shown(Screen::Instellingen)} : std::vector<std::string>{});
        // A second paint must not open the settings screen again.
        menu.repaint();
        QApplication::processEvents();
        EXPECT_EQ(person.events.size(), c.opens ? 1u : 0u);  // once only
    }
}

TEST_F(MainMenuTest, EveryScreenIsCreatedOnceAsAChildOfTheMainMenuAndOpensByItsName) {
    // CreateScreens builds every screen up front and returns the menu that owns them.
    std::unique_ptr<TFormZIVOSales> mainMenu = CreateScreens();
    const Screen screens[] = {Screen::Schapcontrole,
                              Screen::Klantlijst,
                              Screen::Beheer,
                              Screen::Aanvullen,
                              Screen::NewAantal,
                              Screen::Verzamelen,
                              Screen::Instellingen,
                              Screen::Besteloverzicht,
                              Screen::OverzichtZIVOSales,
                              Screen::Pakbon,
                              Screen::Dagafsluiting,
                              Screen::Laadcontrole,
                              Screen::Route,
                              Screen::Documenten,
                              Screen::Reservekopie,
                              Screen::EmailInstellingen,
                              Screen::Uitgaand};
    for (Screen screen : screens) {
        QDialog* dialog = ScreenFor(screen);
        ASSERT_NE(dialog, nullptr) << static_cast<int>(screen);
        EXPECT_EQ(dialog->parent(), mainMenu.get()) << dialog->objectName().toStdString();
    }
    // The menu has no other direct dialog children, so the count equals the 17 listed screens.
    EXPECT_EQ(mainMenu->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly).size(), std::size(screens));
}

// The program's start paints the main menu first: a screen asked for before that is made
// then, alone; the others follow the first paint. Each is made once, as a child of the menu.
TEST_F(MainMenuTest, AtStartAScreenIsMadeWhenFirstAskedForAndTheOthersAfterTheFirstPaint) {
    auto mainMenu = std::make_unique<TFormZIVOSales>();
    const auto made = [&mainMenu] { return mainMenu->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly); };
    // Creation is deferred: nothing exists until a screen is asked for or the menu is first
    // painted.
    PutOffOtherScreens(mainMenu.get());
    AfterFirstPaint(mainMenu.get(), MakePutOffScreens);
    EXPECT_TRUE(made().isEmpty());

    QDialog* settings = ScreenFor(Screen::Instellingen);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->parent(), mainMenu.get());
    // Asking a second time gives the same dialog, not a new one.
    EXPECT_EQ(ScreenFor(Screen::Instellingen), settings);
    EXPECT_EQ(made().size(), 1);
    QApplication::processEvents();
    // Processing events before the menu is shown must not make the deferred screens.
    EXPECT_EQ(made().size(), 1);  // not before the first paint

    mainMenu->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainMenu.get()));
    // After exposure, the remaining 16 screens are made.
    ASSERT_TRUE(QTest::qWaitFor([&made] { return made().size() == 17; }));
    EXPECT_EQ(ScreenFor(Screen::Instellingen), settings);
    for (Screen screen : {Screen::Schapcontrole, Screen::Klantlijst, Screen::Beheer, Screen::Aanvullen,
                          Screen::NewAantal, Screen::Verzamelen, Screen::Besteloverzicht, Screen::OverzichtZIVOSales,
                          Screen::Pakbon, Screen::Dagafsluiting, Screen::Laadcontrole, Screen::Route,
                          Screen::Documenten, Screen::Reservekopie, Screen::EmailInstellingen, Screen::Uitgaand}) {
        QDialog* dialog = ScreenFor(screen);
        ASSERT_NE(dialog, nullptr) << static_cast<int>(screen);
        EXPECT_EQ(dialog->parent(), mainMenu.get()) << dialog->objectName().toStdString();
    }
    // After a short extra wait the count is still 17, so no screen was made twice.
    QTest::qWait(50);
    EXPECT_EQ(made().size(), 17);
}

// Over the buttons, in colour, while the last backup is more than a day old.
TEST_F(MainMenuTest, ALabelSaysWhenTheLastBackupIsMoreThanADayOld) {
    const auto label = [this] { return form.findChild<QLabel*>("LabelReservekopie"); };
    // Before any backup is recorded, the label says none has been made.
    ExpectPlaced(form, {{"LabelReservekopie", "Nog geen reservekopie", {80, 8, 884, 40}}});
    ExpectInFreeSpace(form, "LabelReservekopie");
    EXPECT_FALSE(label()->isHidden());
    struct Case {
        LocalTime now;
        std::string text;
    };
    RecordLastBackup("20240305 19:05", "/media/bus/USB");
    // With the last backup at 19:05 on the 5th, the label stays empty at 20:00 that day and still
    // at exactly 19:05 on the 6th. One minute later it shows the date in dd-mm-yyyy form.
    for (const Case& c : {Case{{2024, 3, 5, 20, 0, 0}, ""}, Case{{2024, 3, 6, 19, 5, 0}, ""},
                          Case{{2024, 3, 6, 19, 6, 0}, "Geen reservekopie sinds 05-03-2024"}}) {
        SetFixedClock(c.now);
        // An empty handler is run before the label is read, and the check depends on that run.
        RunHandler([] {});
        EXPECT_EQ(label()->text().toStdString(), c.text);
        // The label is hidden exactly when its text is empty.
        EXPECT_EQ(label()->isHidden(), c.text.empty());
    }
}
