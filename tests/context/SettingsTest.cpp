/*
 * Tests LoadSettings and SaveSettings, which read and write ZIVOSales.ini beside the executable,
 * to and from the global Settings. Process state is reset and the clock fixed around each test.
 * Loading makes the day folder whether or not the file exists. Saving keeps the lines it does not
 * own and writes the file owner-only, and a load after a save gives back each field. Section and
 * key names match in any case, and values that do not parse or lie outside their range give the
 * defaults.
 */
#include "base/Clock.h"
#include "base/IniFile.h"
#include "base/TextFile.h"
#include "context/Settings.h"
#include "support/TestDatabase.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        SetFixedClock(LocalTime{2024, 1, 31, 14, 5, 0});
    }
    void TearDown() override { ResetProcessState(); }
    // The settings file lies in the scratch folder, which LoadSettings takes as the executable's
    // folder, as ExeFolder shows.
    void WriteSettingsFile(const std::string& text) { WriteFileBytes(folder.File("ZIVOSales.ini"), text); }
    ScratchFolder folder;
};

TEST_F(SettingsTest, NoFileGivesDefaultsAndStillMakesTheDayFolder) {
    LoadSettings();
    EXPECT_EQ(Settings.ChainID, "AAA");
    EXPECT_EQ(Settings.filiaalnummer, 0);
    EXPECT_EQ(Settings.persnr, 0);
    EXPECT_EQ(Settings.filtoken, "");
    EXPECT_EQ(Settings.SQLDB_Password, "");
    EXPECT_EQ(Settings.ExeFolder, folder.Path());
    struct stat st {};
    // The day folder follows the fixed date.
    EXPECT_EQ(::stat(folder.File("bestel/20240131").c_str(), &st), 0);
}

TEST_F(SettingsTest, SaveThenLoadReturnsEveryFieldUnchanged) {
    TSettings values;
    // Each value is one a plain key=value line could spoil: empty, negative, blanks at both ends,
    // '=' signs, quotes, Latin-1 bytes, a line break and a control character.
    values.ChainID = "";
    values.filiaalnummer = 12;
    values.persnr = -1;
    values.filuser = "  twee  blanks ";
    values.filtoken = "a=b==c";
    values.Domein = "\"quoted\"";
    values.SQLDB_DBnaam = "caf\xE9 \xFF";
    values.SQLDB_Host = "/tmp/x.sock";
    values.SQLDB_User = "";
    values.SQLDB_Password = "p=w d\r\n\x01";
    SaveSettings(values);
    LoadSettings();
    EXPECT_EQ(Settings.ChainID, values.ChainID);
    EXPECT_EQ(Settings.filiaalnummer, 12);
    EXPECT_EQ(Settings.persnr, -1);
    EXPECT_EQ(Settings.filuser, values.filuser);
    EXPECT_EQ(Settings.filtoken, values.filtoken);
    EXPECT_EQ(Settings.Domein, values.Domein);
    EXPECT_EQ(Settings.SQLDB_DBnaam, values.SQLDB_DBnaam);
    EXPECT_EQ(Settings.SQLDB_Host, values.SQLDB_Host);
    EXPECT_EQ(Settings.SQLDB_User, "");
    EXPECT_EQ(Settings.SQLDB_Password, values.SQLDB_Password);

    struct stat st {};
    ASSERT_EQ(::stat(folder.File("ZIVOSales.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsTest, WritingKeepsOtherSectionsKeysAndLines) {
    WriteSettingsFile("; comment\r\n[Other]\r\nx=1\r\n\r\n[main]\r\nPERSNR=5\r\nextra=keep\r\n");
    TSettings values;
    values.persnr = 7;
    SaveSettings(values);
    // The other section and the comment stay at the start. The differently cased key is rewritten
    // in its place under the program's spelling with the new value. The unknown key stays after
    // it, and a LocalSQL section is added with empty values.
    std::string text = ReadFileBytes(folder.File("ZIVOSales.ini"));
    EXPECT_EQ(text.find("; comment\r\n[Other]\r\nx=1\r\n"), 0u) << text;
    EXPECT_NE(text.find("persnr=7\r\nextra=keep\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("PERSNR=5"), std::string::npos);
    EXPECT_NE(text.find("[LocalSQL]\r\nSQLDB_DBnaam=\r\n"), std::string::npos) << text;
}

TEST_F(SettingsTest, BadInputGivesTheDefaults) {
    // The errors are a line without '=', a number with trailing letters, a number too large, a
    // repeated key, bytes that form no name, and a padded base64 host.
    WriteSettingsFile(
        "[Main]\nno equals sign\npersnr=12abc\nfiliaalnummer=99999999999\n"
        "ChainID=ZZ\nChainID=YY\n\xFF\xFE=\x01\n[LocalSQL]\nSQLDB_Host=bG9jYWxob3N0==\n");
    LoadSettings();
    EXPECT_EQ(Settings.persnr, 0);
    EXPECT_EQ(Settings.filiaalnummer, 0);
    // The first of a repeated key counts.
    EXPECT_EQ(Settings.ChainID, "ZZ");
    // SQLDB_Host is kept base64-encoded in the file and read back decoded, with padding accepted.
    EXPECT_EQ(Settings.SQLDB_Host, "localhost");
}

TEST_F(SettingsTest, NamesMatchWithoutRegardToCase) {
    // The user name is decoded the same way as the host.
    WriteSettingsFile("[MAIN]\r\nfilUSER=piet\r\n[localsql]\r\nsqldb_user=cGlldA\r\n");
    LoadSettings();
    EXPECT_EQ(Settings.filuser, "piet");
    EXPECT_EQ(Settings.SQLDB_User, "piet");
}

TEST_F(SettingsTest, OnScreenKeyboardIsOffUnlessTheFileSwitchesItOn) {
    struct Case {
        const char* file;
        bool on;
    };
    for (const Case& c :
         {Case{"", false}, Case{"[Main]\r\nSchermtoetsenbord=0\r\n", false},
          Case{"[main]\r\nschermtoetsenbord=1\r\n", true}, Case{"[Main]\r\nSchermtoetsenbord=nee\r\n", false}}) {
        SCOPED_TRACE(c.file);
        WriteSettingsFile(c.file);
        // OnScreenKeyboardWanted reads the file without LoadSettings and agrees with it; only 1
        // switches the keyboard on.
        EXPECT_EQ(OnScreenKeyboardWanted(), c.on);
        LoadSettings();
        EXPECT_EQ(Settings.OnScreenKeyboard, c.on);
    }
    TSettings values;
    values.OnScreenKeyboard = true;
    SaveSettings(values);
    LoadSettings();
    EXPECT_TRUE(Settings.OnScreenKeyboard);
    EXPECT_NE(ReadFileBytes(folder.File("ZIVOSales.ini")).find("Schermtoetsenbord=1\r\n"), std::string::npos);
}

TEST(SettingsFolder, ExecutableAtTheRootGetsAnEmptyExeFolder) {
    // The settings file is ZIVOSales.ini in the executable's folder, whatever the executable's
    // extension; at the root that folder is empty.
    OverrideExecutablePath("/ZIVOSales");
    EXPECT_EQ(SettingsFilePath(), "/ZIVOSales.ini");
    OverrideExecutablePath("/opt/zivo/ZIVOSales.bin");
    EXPECT_EQ(SettingsFilePath(), "/opt/zivo/ZIVOSales.ini");
    OverrideExecutablePath("");
}

TEST_F(SettingsTest, TheDeliveryNoteSettingsAreEmptyAndOffUntilSaved) {
    LoadSettings();
    EXPECT_EQ(Settings.companyName, "");
    EXPECT_EQ(Settings.companyAddress, "");
    EXPECT_FALSE(Settings.deliveryNoteAfterFinish);

    TSettings values;
    values.companyName = "Groothandel Z\xe9ro B.V.";
    values.companyAddress = "Kade 1, 1011 AB Amsterdam";
    values.deliveryNoteAfterFinish = true;
    SaveSettings(values);
    LoadSettings();
    EXPECT_EQ(Settings.companyName, values.companyName);
    EXPECT_EQ(Settings.companyAddress, values.companyAddress);
    EXPECT_TRUE(Settings.deliveryNoteAfterFinish);
}

TEST_F(SettingsTest, ScannerSectionGivesSoundAndKeyGapWithSoundDefaults) {
    struct Case {
        const char* file;
        bool sound;
        int keyGap;
    };
    // Geluid=0 turns the sound off, while "nee" leaves it on. A MaxTekenpauze of 0, a negative
    // value or one above 1000 gives 40.
    for (const Case& c :
         {Case{"", true, 40}, Case{"[Scanner]\r\nGeluid=0\r\nMaxTekenpauze=25\r\n", false, 25},
          Case{"[scanner]\r\ngeluid=1\r\nmaxtekenpauze=1000\r\n", true, 1000},
          Case{"[Scanner]\r\nGeluid=nee\r\nMaxTekenpauze=0\r\n", true, 40},
          Case{"[Scanner]\r\nMaxTekenpauze=1001\r\n", true, 40}, Case{"[Scanner]\r\nMaxTekenpauze=-5\r\n", true, 40}}) {
        SCOPED_TRACE(c.file);
        WriteSettingsFile(c.file);
        LoadSettings();
        EXPECT_EQ(Settings.scanSound, c.sound);
        EXPECT_EQ(Settings.scannerKeyGapMs, c.keyGap);
    }
    WriteSettingsFile("");
    TSettings values;
    values.scanSound = false;
    values.scannerKeyGapMs = 15;
    SaveSettings(values);
    // Saving writes the section with exactly these names, in this order.
    EXPECT_NE(ReadFileBytes(folder.File("ZIVOSales.ini")).find("[Scanner]\r\nGeluid=0\r\nMaxTekenpauze=15\r\n"),
              std::string::npos);
    LoadSettings();
    EXPECT_FALSE(Settings.scanSound);
    EXPECT_EQ(Settings.scannerKeyGapMs, 15);
}

TEST_F(SettingsTest, PrinterSectionNamesThePrinterAndThePaper) {
    struct Case {
        const char* file;
        const char* printer;
        PaperChoice paper;
    };
    // Papier names a choice by its text, and an unknown text such as Bon 76 mm gives Automatic.
    // Naam stays empty when it is not given.
    for (const Case& c : {Case{"", "", PaperChoice::Automatic},
                          Case{"[Printer]\r\nNaam=bus-bon\r\nPapier=Bon 58 mm\r\n", "bus-bon", PaperChoice::Roll58},
                          Case{"[printer]\r\nnaam=kantoor\r\npapier=A4\r\n", "kantoor", PaperChoice::A4},
                          Case{"[Printer]\r\nPapier=Bon 76 mm\r\n", "", PaperChoice::Automatic}}) {
        SCOPED_TRACE(c.file);
        WriteSettingsFile(c.file);
        LoadSettings();
        EXPECT_EQ(Settings.printerName, c.printer);
        EXPECT_EQ(Settings.paper, c.paper);
    }
    WriteSettingsFile("");
    // Every paper choice survives a save and load. The last one saved is Roll58, as the file text
    // after the loop shows.
    for (PaperChoice paper : kPaperChoices) {
        TSettings values;
        values.printerName = "bus-bon";
        values.paper = paper;
        SaveSettings(values);
        LoadSettings();
        EXPECT_EQ(Settings.printerName, "bus-bon");
        EXPECT_EQ(Settings.paper, paper);
    }
    EXPECT_NE(ReadFileBytes(SettingsFilePath()).find("[Printer]\r\nNaam=bus-bon\r\nPapier=Bon 58 mm\r\n"),
              std::string::npos);
}
