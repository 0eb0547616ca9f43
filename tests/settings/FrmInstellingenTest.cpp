/*
 * Tests the general settings screen: layout and fonts, what it loads on opening (stored values,
 * the highest APN and customer number, the version), OK saving to the file and reconnecting the
 * database, Terug discarding edits, how typed whole numbers are read, making a local database, and
 * the delivery-note, scanner, printer and keyboard options. A derived fixture serves a small web
 * shop to test the connection and the first download offered after it. SetUp saves settings
 * pointing at the test database, so OK can really connect.
 */
#include "base/TextFile.h"
#include "base/Version.h"
#include "settings/FrmInstellingen.h"
#include "support/FormChecks.h"
#include "support/PdfText.h"
#include "support/TestDatabase.h"
#include "support/TestPrinters.h"
#include "support/WebshopPeer.h"
#include "ui/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {
// The message expected when OK saves settings that cannot reach a MySQL server.
const char* const kNoConnection = "inform: Connectie met de lokale MySQLdatabase kon niet worden gemaakt.";
}

class SettingsScreenTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The SQL settings point at the test server and the fixture's database, so the reconnect
        // that OK triggers reaches a real server.
        TSettings stored = TestServerSettings(database.Name());
        stored.ChainID = "ZIV";
        stored.filiaalnummer = 4;
        stored.persnr = 17;
        stored.Domein = "shop.example";
        stored.filuser = "bus4";
        stored.filtoken = "geheim-token";
        SaveSettings(stored);
    }
    template <typename T = QLineEdit>
    T* Field(const char* name) {
        return ControlOf<T>(form, name);
    }
    std::string Text(const char* name) { return Field<QLabel>(name)->text().toStdString(); }
    // For a SpinEdit the text goes into its inner QLineEdit, so typed numbers pass through the
    // same text parsing as the user's input; the whole-number test depends on this.
    void Type(const char* name, const QString& text) {
        QLineEdit* edit = form.findChild<QLineEdit*>(name);
        if (!edit) edit = Field<SpinEdit>(name)->findChild<QLineEdit*>();
        edit->setText(text);
    }
    void Click(const char* name) { Field<QPushButton>(name)->click(); }

    TFormInstellingen form;
};

// Checks the built geometry, font size and caption of every listed control against fixed values.
TEST_F(SettingsScreenTest, LayoutAsBuilt) {
    EXPECT_EQ(form.windowTitle().toStdString(), "ZIVO // Instellingen");
    EXPECT_EQ(form.size(), QSize(934, 612));
    EXPECT_EQ(form.font().pixelSize(), 25);
    EXPECT_EQ(Field<QWidget>("PanelInstellingen")->geometry(), QRect(0, 0, 934, 612));
    struct Control {
        const char* name;
        // When text is nullptr the caption check is skipped; an empty string still requires an
        // empty label.
        const char* text;  // caption of a label or button; nullptr for a field
        QRect place;
        int fontPixels;
    };
    for (const Control& c : {Control{"LabelKetenCode", "Keten code", {32, 104, 124, 30}, 25},
                             Control{"EditKetenCode", nullptr, {216, 101, 249, 38}, 25},
                             Control{"LabelFiliaalnummer", "Filiaalnummer", {32, 148, 155, 30}, 25},
                             Control{"SpinEditFiliaalnr", nullptr, {344, 145, 121, 40}, 25},
                             Control{"LabelPersnr", "Personeelsnummer", {488, 16, 210, 30}, 25},
                             Control{"SpinEditPersnr", nullptr, {800, 13, 121, 40}, 25},
                             Control{"LabelWebsite", "Domein", {488, 62, 85, 30}, 25},
                             Control{"EditWebsite", nullptr, {672, 59, 249, 38}, 25},
                             Control{"LabelUsername", "Username", {488, 102, 110, 30}, 25},
                             Control{"EditFilUser", nullptr, {672, 101, 249, 38}, 25},
                             Control{"LabelFilToken", "Token", {488, 148, 68, 30}, 25},
                             Control{"EditFilToken", nullptr, {672, 145, 249, 38}, 25},
                             Control{"LabelSQLDB", "Lokale database", {28, 265, 177, 30}, 25},
                             Control{"LabelSQLDB_Host", "SQLserver", {26, 307, 111, 30}, 25},
                             Control{"EditSQLDB_Host", nullptr, {211, 304, 350, 38}, 25},
                             Control{"LabelSQLDB_DBnaam", "Databasenaam", {26, 348, 163, 30}, 25},
                             Control{"EditSQLDB_DBnaam", nullptr, {211, 348, 350, 38}, 25},
                             Control{"LabelSQLDB_User", "Gebruikersnaam", {26, 392, 179, 30}, 25},
                             Control{"EditSQLDB_User", nullptr, {211, 392, 350, 38}, 25},
                             Control{"LabelSQLDB_PassWord", "Wachtwoord", {26, 436, 140, 30}, 25},
                             Control{"EditSQLDB_PassWord", nullptr, {211, 436, 350, 38}, 25},
                             Control{"LabelKlantLijstRowCount", "", {672, 317, 249, 18}, 15},
                             Control{"LabelAssortimentRowCount", "", {672, 341, 249, 18}, 15},
                             Control{"LabelVersienr", "", {817, 480, 104, 18}, 15},
                             Control{"ButtonInstellingenOK", "OK", {248, 504, 97, 89}, 25},
                             Control{"ButtonInstellingenAnnuleren", "Terug", {502, 504, 92, 89}, 25},
                             Control{"ButtonLocalMySQLdb", "Maak lokale database", {808, 504, 113, 89}, 25}}) {
        QWidget* control = Field<QWidget>(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), c.place) << c.name;
        EXPECT_EQ(control->font().pixelSize(), c.fontPixels) << c.name;
        if (!c.text) continue;
        auto* button = qobject_cast<QPushButton*>(control);
        // The caption is read from a QPushButton when the control is one, and otherwise from a
        // QLabel.
        EXPECT_EQ((button ? button->text() : qobject_cast<QLabel*>(control)->text()).toStdString(), c.text);
    }
    // The chain code holds at most three characters.
    EXPECT_EQ(Field("EditKetenCode")->maxLength(), 3);
    for (const char* name : {"EditFilToken", "EditSQLDB_PassWord"})
        EXPECT_EQ(Field(name)->echoMode(), QLineEdit::Password) << name;
    for (const char* name : {"EditFilUser", "EditSQLDB_Host", "EditSQLDB_User"})
        EXPECT_EQ(Field(name)->echoMode(), QLineEdit::Normal) << name;
}

TEST_F(SettingsScreenTest, OpeningShowsTheFileTheVersionAndTheHighestNumbers) {
    struct Case {
        const char* rows;
        const char* apn;
        const char* customer;
    };
    // The first round has empty tables and expects 0 for both. The second inserts APNs 17 and 900
    // and customers 3 and 325, and expects 900 and 325, the highest number rather than the row
    // count of 2.
    for (const Case& c : {Case{nullptr, "0", "0"}, Case{"with rows", "900", "325"}}) {
        if (c.rows) {
            Exec("insert into assortiment(APN,omschrijving) values(17,'Pen'),(900,'Schrift')");
            Exec("insert into klantlijst(klantnummer,achternaam) values(3,'Bakker'),(325,'Jansen')");
        }
        form.show();
        EXPECT_EQ(Text("LabelAssortimentRowCount"), std::string("Hoogste APN in de lijst is ") + c.apn);
        EXPECT_EQ(Text("LabelKlantLijstRowCount"), std::string("Hoogste klantnummer in de lijst is ") + c.customer);
        // Closing between rounds makes the next show compute the labels again.
        form.close();
    }
    // The version label joins the four version macros with dots.
    const std::string version = std::to_string(ZIVO_VERSION_MAJOR) + "." + std::to_string(ZIVO_VERSION_MINOR) + "." +
                                std::to_string(ZIVO_VERSION_PATCH) + "." + std::to_string(ZIVO_VERSION_TWEAK);
    EXPECT_EQ(Text("LabelVersienr"), "Versienr " + version);
    EXPECT_EQ(Field("EditKetenCode")->text(), "ZIV");
    EXPECT_EQ(Field<SpinEdit>("SpinEditFiliaalnr")->WholeValue(), 4);
    EXPECT_EQ(Field<SpinEdit>("SpinEditPersnr")->WholeValue(), 17);
    EXPECT_EQ(Field("EditWebsite")->text(), "shop.example");
    EXPECT_EQ(Field("EditFilUser")->text(), "bus4");
    EXPECT_EQ(Field("EditFilToken")->text(), "geheim-token");
    // The host field holds the test server's socket path from SetUp.
    EXPECT_EQ(Field("EditSQLDB_Host")->text().toStdString(), TestServerSocket());
    EXPECT_EQ(Field("EditSQLDB_DBnaam")->text().toStdString(), database.Name());
    EXPECT_EQ(Field("EditSQLDB_User")->text(), "root");
    EXPECT_EQ(Field("EditSQLDB_PassWord")->text(), "");
    // Opening the screen raises no message.
    EXPECT_EQ(person.events, std::vector<std::string>{});
}

TEST_F(SettingsScreenTest, TheKeyboardSwitchSitsInFreeSpaceAndOkSavesIt) {
    auto* keyboard = Field<QCheckBox>("CheckBoxSchermtoetsenbord");
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->geometry(), QRect(600, 364, 321, 34));
    EXPECT_EQ(keyboard->text(), "Schermtoetsenbord");
    // The caption's size hint fits the box's width, so the text is not clipped.
    EXPECT_LE(keyboard->sizeHint().width(), keyboard->width());
    // No direct child of the panel may overlap the keyboard switch.
    for (QWidget* other : Field<QWidget>("PanelInstellingen")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != keyboard) {
            EXPECT_FALSE(other->geometry().intersects(keyboard->geometry())) << other->objectName().toStdString();
        }

    // Round one expects the switch off, turns it on and saves. Round two expects it on from that
    // save and turns it off. Both the setting and OnScreenKeyboardWanted follow each save.
    for (bool on : {true, false}) {
        form.show();
        EXPECT_EQ(keyboard->isChecked(), !on);
        keyboard->setChecked(on);
        Click("ButtonInstellingenOK");
        EXPECT_EQ(Settings.OnScreenKeyboard, on);
        EXPECT_EQ(OnScreenKeyboardWanted(), on);
    }
}

TEST_F(SettingsScreenTest, OkSavesTheFieldsAndConnectsWithThem) {
    // A second database. Saving its name makes OK switch the connection, as the select database()
    // query shows.
    TestDatabase other;
    form.show();
    Type("EditKetenCode", "NEW");
    Type("SpinEditPersnr", "42");
    Type("EditFilToken", "nieuw-token");
    Type("EditSQLDB_DBnaam", QString::fromStdString(other.Name()));
    Click("ButtonInstellingenOK");

    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Settings.ChainID, "NEW");
    EXPECT_EQ(Settings.persnr, 42);
    EXPECT_EQ(Settings.filtoken, "nieuw-token");
    // A field not typed into keeps the value loaded from the file.
    EXPECT_EQ(Settings.filiaalnummer, 4);
    EXPECT_EQ(std::string(dm.DBsales.Query("select database()").Text(0, 0)), other.Name());
    TSettings reread = Settings;
    // Reloading from the file gives the same database name, so OK wrote it to disk.
    LoadSettings();
    EXPECT_EQ(Settings.SQLDB_DBnaam, reread.SQLDB_DBnaam);
    EXPECT_EQ(person.events, std::vector<std::string>{});
}

TEST_F(SettingsScreenTest, OkWithSettingsThatDoNotConnectSavesAllTheSame) {
    form.show();
    // A socket path in the test folder where no server listens.
    Type("EditSQLDB_Host", QString::fromStdString(folder.File("no-server.sock")));
    Click("ButtonInstellingenOK");
    // OK reports the failed connection but still saves and closes.
    EXPECT_EQ(person.events, std::vector<std::string>{kNoConnection});
    EXPECT_FALSE(form.isVisible());
    LoadSettings();
    EXPECT_EQ(Settings.SQLDB_Host, folder.File("no-server.sock"));
}

TEST_F(SettingsScreenTest, TerugLeavesTheFileAsItWasAndTheNextOpeningShowsIt) {
    const std::string before = ReadFileBytes(SettingsFilePath());
    form.show();
    Type("EditKetenCode", "XXX");
    Type("SpinEditPersnr", "-1");
    Click("ButtonInstellingenAnnuleren");
    EXPECT_FALSE(form.isVisible());
    // Terug leaves the settings file byte for byte as it was.
    EXPECT_EQ(ReadFileBytes(SettingsFilePath()), before);

    form.show();
    // The next opening shows the saved values again, not the discarded "XXX" and "-1".
    EXPECT_EQ(Field("EditKetenCode")->text(), "ZIV");
    EXPECT_EQ(Field<SpinEdit>("SpinEditPersnr")->WholeValue(), 17);
}

TEST_F(SettingsScreenTest, WholeNumberFieldsSaveTheirTextAsANumberOrZero) {
    struct Case {
        QString typed;
        int saved;
    };
    // Only text that is a whole number is kept: "", "abc" and "12x" all give 0 (not 12), "-1"
    // gives -1 and "250" gives 250.
    for (const Case& c : {Case{"", 0}, Case{"abc", 0}, Case{"12x", 0}, Case{"-1", -1}, Case{"250", 250}}) {
        form.show();
        Type("SpinEditPersnr", c.typed);
        Type("SpinEditFiliaalnr", c.typed);
        Click("ButtonInstellingenOK");
        LoadSettings();
        EXPECT_EQ(Settings.persnr, c.saved) << c.typed.toStdString();
        EXPECT_EQ(Settings.filiaalnummer, c.saved) << c.typed.toStdString();
    }
}

TEST_F(SettingsScreenTest, MakeLocalDatabaseCreatesTheDatabaseNamedInTheField) {
    const std::string name = database.Name() + "_nieuw";
    form.show();
    Type("EditSQLDB_DBnaam", QString::fromStdString(name));
    // The database is created under the name in the field without saving the settings; the form
    // stays open after "klaar".
    Click("ButtonLocalMySQLdb");
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: klaar"});
    EXPECT_EQ(QueryInt("select count(*) from information_schema.schemata where schema_name='" + name + "'"), 1);
    EXPECT_TRUE(form.isVisible());
    // Dropping it keeps the database from outliving the test.
    Exec("drop database `" + name + "`");
}

TEST_F(SettingsScreenTest, TheDeliveryNoteSettingsSitInFreeSpaceStartEmptyAndOkSavesThem) {
    ExpectPlaced(form, {{"LabelBedrijfsnaam", "Bedrijfsnaam", {32, 198, 160, 30}},
                        {"EditBedrijfsnaam", "", {216, 195, 249, 38}},
                        {"LabelBedrijfsadres", "Bedrijfsadres", {488, 198, 160, 30}},
                        {"EditBedrijfsadres", "", {672, 195, 249, 38}},
                        {"CheckBoxPakbonNaKlaar", "Pakbon na Klaar", {600, 256, 321, 38}}});
    form.show();
    for (const char* name :
         {"LabelBedrijfsnaam", "EditBedrijfsnaam", "LabelBedrijfsadres", "EditBedrijfsadres", "CheckBoxPakbonNaKlaar"})
        ExpectInFreeSpace(form, name);
    EXPECT_EQ(Field("EditBedrijfsnaam")->text(), "");
    EXPECT_EQ(Field("EditBedrijfsadres")->text(), "");
    // A new install starts with empty company fields and the delivery note after Klaar turned off.
    EXPECT_FALSE(Field<QCheckBox>("CheckBoxPakbonNaKlaar")->isChecked());

    // A name containing a byte above 0x7F is given through fromLatin1 and expected back as the
    // same bytes in Settings.companyName.
    Type("EditBedrijfsnaam", QString::fromLatin1("Groothandel Z\xe9ro"));
    Type("EditBedrijfsadres", "Kade 1, 1011 AB Amsterdam");
    Field<QCheckBox>("CheckBoxPakbonNaKlaar")->click();
    Click("ButtonInstellingenOK");
    EXPECT_EQ(Settings.companyName, "Groothandel Z\xe9ro");
    EXPECT_EQ(Settings.companyAddress, "Kade 1, 1011 AB Amsterdam");
    EXPECT_TRUE(Settings.deliveryNoteAfterFinish);
    form.show();
    // The next opening shows the saved checkbox state.
    EXPECT_TRUE(Field<QCheckBox>("CheckBoxPakbonNaKlaar")->isChecked());
}

TEST_F(SettingsScreenTest, ScannerOptionsSitInFreeSpaceAndOkSavesThem) {
    form.show();
    auto* sound = Field<QCheckBox>("CheckBoxScanGeluid");
    auto* keyGap = Field<SpinEdit>("SpinEditScanPauze");
    EXPECT_TRUE(sound->isChecked());
    // The scanner defaults are sound on and a key gap of 40.
    EXPECT_EQ(keyGap->WholeValue(), 40);
    const QList<QWidget*> added = {sound, keyGap, Field<QLabel>("LabelScanPauze")};
    for (const QWidget* control :
         Field<QWidget>("PanelInstellingen")->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The three added controls are checked against every other direct child of the panel, but
        // not against one another.
        if (added.contains(control)) continue;
        for (const QWidget* mine : added)
            EXPECT_FALSE(control->geometry().intersects(mine->geometry()))
                << control->objectName().toStdString() << " " << mine->objectName().toStdString();
    }

    sound->setChecked(false);
    Type("SpinEditScanPauze", "25");
    Click("ButtonInstellingenOK");
    EXPECT_FALSE(Settings.scanSound);
    // The typed "25" is saved as the key gap in milliseconds.
    EXPECT_EQ(Settings.scannerKeyGapMs, 25);
    form.show();
    EXPECT_FALSE(sound->isChecked());
    // The next opening shows the saved scanner values.
    EXPECT_EQ(keyGap->WholeValue(), 25);
}

// Serves a web shop through WebshopPeer from two files in its data folder: an assortment CSV with
// a header and one article, and a customer file with one customer.
class SettingsWebShopTest : public SettingsScreenTest {
protected:
    void SetUp() override {
        SettingsScreenTest::SetUp();
        // One data line after the header is why the connection test reports "1 artikel in de
        // lijst".
        WriteFileBytes(peer.DataFolder() + "/assortiment.csv",
                       "APN;merk;vendorpartnr;cat;subcat;omschrijving;7;8;9;10;11;status;verpakking;14;15;EAN\r\n"
                       "4711;Merk;VP;Dranken;Fris;Cola;7;8;9;10;11;;\"Tray\";14;15;8710000004711\r\n");
        WriteFileBytes(peer.DataFolder() + "/klanten.txt",
                       "12,\"\"Jansen\"\",NULL,NULL,NULL,NULL,NULL,\"\"Utrecht\"\","
                       "NULL,NULL,NULL,NULL,NULL,NULL,NULL\r\n");
    }
    // Types the peer's values into the web shop fields, with the token given.
    void TypePeer(const char* token) {
        Type("EditWebsite", QString::fromStdString(peer.Domain()));
        Type("EditFilUser", WebshopPeer::kUser);
        // The token varies per case; domain and user are always the peer's.
        Type("EditFilToken", token);
    }

    WebshopPeer peer{folder.File("peer")};
};

TEST_F(SettingsWebShopTest, TestVerbindingSitsInFreeSpaceAndTestsTheValuesAsTypedWithoutSavingThem) {
    // The button must sit at this rectangle and overlap no other control.
    ExpectPlaced(form, {{"ButtonTestVerbinding", "Test verbinding", {32, 504, 170, 89}}});
    form.show();
    ExpectInFreeSpace(form, "ButtonTestVerbinding");
    const std::string stored = ReadFileBytes(SettingsFilePath());
    TypePeer(WebshopPeer::kToken);
    Click("ButtonTestVerbinding");
    EXPECT_EQ(person.events,
              std::vector<std::string>{"inform: Verbinding met de webshop in orde: 1 artikel in de lijst"});
    // The test connects with the typed values but saves nothing and stays on the screen.
    EXPECT_EQ(ReadFileBytes(SettingsFilePath()), stored);
    EXPECT_TRUE(form.isVisible());
    // A connection test does not fill the assortment.
    EXPECT_EQ(QueryInt("select count(*) from assortiment"), 0);
}

TEST_F(SettingsWebShopTest, OkAfterAPassedTestOffersTheFirstDownload) {
    form.show();
    TypePeer(WebshopPeer::kToken);
    Click("ButtonTestVerbinding");
    // The Yes answer is queued before OK, and earlier events are cleared so that only OK's
    // messages are compared.
    person.Answers({Answer::Yes});
    person.events.clear();
    Click("ButtonInstellingenOK");
    EXPECT_FALSE(form.isVisible());
    // After a passed test of the values being saved, OK asks whether to fetch now and, on Yes,
    // fetches the assortment and then the customers.
    EXPECT_EQ(person.events,
              (std::vector<std::string>{"ask: Nu artikelen en klanten ophalen?", "inform: Assortiment is opgehaald",
                                        "inform: Klantinformatie is opgehaald"}));
    EXPECT_FALSE(person.progress.empty());
    // The cross join yields one row only if each table holds exactly the served row.
    EXPECT_EQ(QueryRows("select a.APN,k.achternaam from assortiment a, klantlijst k"),
              std::vector<std::string>{"4711|Jansen"});
}

TEST_F(SettingsWebShopTest, NoOfferWithoutAPassedTestOfTheValuesSaved) {
    struct Case {
        const char* name;
        const char* testedToken;  // nullptr: no test
        const char* savedToken;
    };
    // There is no offer when no test ran, when the test failed with the token "fout", or when the
    // token changed after a passed test. The typed token is saved in every case.
    for (const Case& c : {Case{"no test", nullptr, WebshopPeer::kToken}, Case{"failed test", "fout", "fout"},
                          Case{"changed after the test", WebshopPeer::kToken, "ander-token"}}) {
        form.show();
        if (c.testedToken) {
            TypePeer(c.testedToken);
            Click("ButtonTestVerbinding");
        }
        TypePeer(c.savedToken);
        person.events.clear();
        Click("ButtonInstellingenOK");
        EXPECT_EQ(person.events, std::vector<std::string>{}) << c.name;
        EXPECT_EQ(Settings.filtoken, c.savedToken) << c.name;
    }
    // Every opening starts without a passed test.
    form.show();
    TypePeer(WebshopPeer::kToken);
    Click("ButtonTestVerbinding");
    // Closing and reopening forgets the passed test, so OK with the same values offers nothing.
    form.close();
    form.show();
    TypePeer(WebshopPeer::kToken);
    person.events.clear();
    Click("ButtonInstellingenOK");
    EXPECT_EQ(person.events, std::vector<std::string>{});
}

TEST_F(SettingsScreenTest, PrinterAndPaperSitInFreeSpaceAndTestafdrukPrintsTheRulerOnThemAsChosen) {
    TestPrinters printers;
    // Adds a printer named roll80 to a test print service and returns its name.
    const std::string roll = printers.Add("roll80");
    ExpectPlaced(form, {{"LabelPrinter", "Printer", {32, 16, 110, 30}},
                        {"ComboBoxPrinter", "", {150, 10, 315, 40}},
                        {"LabelPapier", "Papier", {32, 61, 110, 30}},
                        {"ComboBoxPapier", "", {150, 56, 180, 40}},
                        {"ButtonTestafdruk", "Testafdruk", {340, 56, 125, 40}}});
    form.show();
    for (const char* name : {"LabelPrinter", "ComboBoxPrinter", "LabelPapier", "ComboBoxPapier", "ButtonTestafdruk"})
        ExpectInFreeSpace(form, name);
    auto* printer = Field<QComboBox>("ComboBoxPrinter");
    auto* paper = Field<QComboBox>("ComboBoxPapier");
    EXPECT_EQ(printer->currentText(), "Standaardprinter");
    EXPECT_NE(printer->findText(QString::fromStdString(roll)), -1);
    EXPECT_EQ(paper->count(), 4);
    // The paper list has four entries and starts at Automatisch; entry 2 is "Bon 80 mm".
    EXPECT_EQ(paper->currentText(), "Automatisch");
    EXPECT_EQ(paper->itemText(2), "Bon 80 mm");

    printer->setCurrentIndex(printer->findText(QString::fromStdString(roll)));
    Click("ButtonTestafdruk");
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: De testafdruk is naar de printer gestuurd."});
    const std::string printed = printers.Printed(roll);
    ASSERT_EQ(PdfPageSizes(printed).size(), 1u);
    // With the roll printer chosen and paper left at Automatisch, the print is one page about
    // 226.8 points wide, which is 80 mm at 72 points per inch.
    EXPECT_NEAR(PdfPageSizes(printed).front().width, 226.8, 0.6);
    EXPECT_LT(PdfPageSizes(printed).front().height, 200) << "a short page";
    for (const char* part : {"Testafdruk", "Printer ", "Bon 80 mm", "1", "7"})
        EXPECT_NE(PdfText(printed).find(part), std::string::npos) << part;
    // A test print saves nothing; the printer is stored only by OK.
    EXPECT_EQ(Settings.printerName, "") << "nothing saved before OK";

    // Entry 3 is "Bon 58 mm" and is saved as PaperChoice::Roll58.
    paper->setCurrentIndex(3);
    Click("ButtonInstellingenOK");
    EXPECT_EQ(Settings.printerName, roll);
    EXPECT_EQ(Settings.paper, PaperChoice::Roll58);
    form.show();
    EXPECT_EQ(printer->currentText().toStdString(), roll);
    EXPECT_EQ(paper->currentText(), "Bon 58 mm");
}

TEST_F(SettingsScreenTest, APrinterTheServiceDoesNotKnowNowStaysChosen) {
    // Loading first makes the copy start from the file SetUp wrote, so only the printer name
    // differs.
    LoadSettings();
    TSettings stored = Settings;
    stored.printerName = "bus-bon";
    SaveSettings(stored);
    // While this object exists, no print service can be reached.
    NoPrintService gone;
    form.show();
    // A stored printer the service cannot list is still shown as the choice.
    EXPECT_EQ(Field<QComboBox>("ComboBoxPrinter")->currentText(), "bus-bon");
    Click("ButtonTestafdruk");
    EXPECT_EQ(person.events, std::vector<std::string>{"inform: De printservice (CUPS) is niet bereikbaar."});
    Click("ButtonInstellingenOK");
    // OK keeps the unknown printer instead of clearing it.
    EXPECT_EQ(Settings.printerName, "bus-bon");
}

// Between OK and "Terug", in the slot the layout leaves free.
TEST_F(SettingsScreenTest, ReservekopieCoversNoControlAndOpensTheBackupScreen) {
    // The backup button sits between OK and Terug at this rectangle, overlaps no control, and
    // clicking it raises a "show:" event for Screen::Reservekopie.
    ExpectPlaced(form, {{"ButtonReservekopie", "Reservekopie", {358, 504, 134, 89}}});
    ExpectInFreeSpace(form, "ButtonReservekopie");
    person.events.clear();
    form.findChild<QPushButton*>("ButtonReservekopie")->click();
    EXPECT_EQ(person.events,
              std::vector<std::string>{"show: " + std::to_string(static_cast<int>(Screen::Reservekopie))});
}
