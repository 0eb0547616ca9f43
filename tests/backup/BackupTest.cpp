/*
 * Tests that the store's database, settings file and order folder go into a passphrase-encrypted
 * tar backup, and that a restore brings them back. Each test starts from the BackupTest fixture.
 * It fixes the clock, saves a passphrase and a backup folder, and redirects the media and home
 * fallbacks into the scratch folder. Before-and-after snapshots are compared: table row counts
 * with checksums, and folder contents byte for byte. SecondComputer puts a fresh server and
 * settings file in place, so a restore can land on an empty machine. Tests that use it point the
 * executable path back at the scratch folder when they end.
 */
#include "backup/Backup.h"
#include "backup/BackupArchive.h"
#include "backup/BackupFolder.h"
#include "backup/TarArchive.h"
#include "base/Clock.h"
#include "base/IniFile.h"
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "context/Selection.h"
#include "context/Settings.h"
#include "counting/DayClose.h"
#include "exchange/OrderUpload.h"
#include "store/Schema.h"
#include "support/OrderFileText.h"
#include "support/PrivateServer.h"
#include "support/TestDatabase.h"
#include "support/WebshopPeer.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace {
using Rows = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// The same passphrase is used by SetUp, EncryptedByHand and Unpack, so files encrypted by hand
// open the same way as real backups.
constexpr const char* kPassphrase = "Bus 07 wachtwoord";

// Every file below the folder, by its path relative to it.
Files FilesBelow(const std::string& root) {
    // Keys are paths relative to the root, such as "20240305/LogVandaag.txt", so snapshots from
    // different folders compare equal.
    Files files;
    // With the error_code overload, a missing root gives an empty map instead of throwing.
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(root, error))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadFileBytes(entry.path());
    return files;
}

Rows Names(const std::string& folder) {
    Rows names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    // Sorted, so comparisons with expected lists do not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
}

// Every table of the database with its row count and checksum.
Rows TableSums(Connection& db) {
    Rows sums;
    // Only base tables are compared; views are skipped.
    RowData tables = db.Query("show full tables where Table_type = 'BASE TABLE'");
    for (size_t row = 0; row < tables.RowCount(); ++row) {
        const std::string table(tables.Text(row, 0));
        // The extended checksum reads every row. Column 1 of its result holds the checksum.
        RowData sum = db.Query("checksum table `" + table + "` extended");
        RowData count = db.Query("select count(*) from `" + table + "`");
        // Each entry reads "table|rows|checksum", so equal lists mean the same tables with the
        // same contents.
        sums.push_back(table + "|" + std::string(count.Text(0, 0)) + "|" + std::string(sum.Text(0, 1)));
    }
    // Sorting makes the list independent of the order the server lists its tables in.
    std::sort(sums.begin(), sums.end());
    return sums;
}

class BackupTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The fixed clock makes the backup name predictable: 2024-03-05 19:05 gives
        // ZIVOSales-20240305-1905.tar.gpg.
        SetFixedClock(LocalTime{2024, 3, 5, 19, 5, 0});
        backups = folder.File("stick");
        SaveBackupSettings(kPassphrase, backups);
        // Media and home point into the scratch folder, so the folder fallbacks never touch the
        // real user's folders.
        OverrideBackupPlaces(folder.File("media"), folder.File("home"));
    }
    void TearDown() override {
        // Empty paths undo the override, so later tests see the normal places again.
        OverrideBackupPlaces("", "");
        StoreTest::TearDown();
    }

    // A store with a bit of everything: customers, articles, an open visit, an order that
    // waits, one sent without an answer, one accepted, and the day's files.
    void FillStore() {
        // \xfc and \xe9 are single Latin-1 bytes, matching the latin1 database SecondComputer
        // creates. Dump and restore must therefore carry non-ASCII bytes intact.
        Exec(
            "insert into klantlijst (klantnummer,achternaam,plaats) values (325,'Jansen','Utrecht'),"
            "(326,'M\xfcller','Zwolle')");
        Exec(
            "insert into assortiment (APN,omschrijving,ean) values (4711,'Drop \xe9\xe9n','8710000000130'),"
            "(42,'Zout','8710000000147')");
        Exec("insert into voorraad values (4711,12),(42,3)");
        // A visit in progress, with its four orders.
        AddOrder(117, 326, "destroy");
        AddOrder(118, 326, "restock");
        AddOrder(119, 326, "backorder");
        AddOrder(120, 326, "aanvul");
        AddLine(120, 1, 42, 2, {"8710000000147"});
        // Orders 123 and 124 have status 1 and quantities 3 and 4 (number − 120). Each has its XML
        // file waiting in bestel.
        for (int number : {123, 124}) {
            AddOrder(number, 325, "aanvul", "2024-03-05 10:00:00", 1);
            AddLine(number, 1, 4711, number - 120);
            WriteFileBytes(Waiting(std::to_string(number) + ".xml"), DeliveryOrderFileText(325, {{4711, number - 120}}),
                           true);
        }
        // The empty .onderweg file marks 124 as the order sent without an answer. After a restore
        // it must ask before sending again.
        WriteFileBytes(Waiting("124.onderweg"), "", true);
        // Order 125 has an upload date and a file in today's folder, making it the accepted order
        // that must never be sent again.
        AddOrder(125, 325, "aanvul", "2024-03-05 09:00:00", 1);
        Exec("update bestelling set uploaddatum='2024-03-05 11:00:00' where bestelnummer=125");
        WriteFileBytes(EnsureTodayFolder() + "/125202403051100.xml", "<order/>\r\n");
        AppendDayLog("Upload gelukt van 125");
    }

    std::string Waiting(const std::string& name) { return Settings.ExeFolder + "/bestel/" + name; }

    // The bytes encrypted with the passphrase by the gpg command itself; returns the file.
    std::string EncryptedByHand(const std::string& bytes) {
        // The byHand counter gives each call its own plain and encrypted file names.
        const std::string plain = folder.File("by-hand-" + std::to_string(byHand));
        const std::string encrypted = plain + ".gpg";
        ++byHand;
        WriteFileBytes(plain, bytes);
        WriteFileBytes(folder.File("passphrase"), kPassphrase, true);
        // --homedir in the scratch folder keeps gpg away from the user's keyring. Loopback
        // pinentry lets batch mode read the passphrase from the file.
        const std::string command = "gpg --batch --quiet --homedir " + folder.Path() +
                                    " --pinentry-mode loopback --passphrase-file " + folder.File("passphrase") +
                                    " --symmetric -o " + encrypted + " " + plain;
        EXPECT_EQ(std::system(command.c_str()), 0);
        return encrypted;
    }

    // Reads the backup into a scratch folder, as a restore does first.
    UnpackedBackup Unpack(const std::string& path, const std::string& passphrase = kPassphrase) {
        // Each unpack gets its own numbered folder, so two unpacks in one test do not overwrite
        // each other.
        return UnpackBackupFile(path, passphrase, folder.File("unpacked-" + std::to_string(unpacks++)));
    }

    std::string backups;
    int unpacks = 0;
    int byHand = 0;
};

// A second computer: its own server, folder and settings file, connected.
class SecondComputer {
public:
    // The order of steps matters. The server is started and its empty database created. The
    // executable path is then moved before SaveSettings and LoadSettings, so the settings written
    // and read belong to this computer's folder. Only then do the connections and the creation
    // script run.
    explicit SecondComputer(TDMsales& dm) : dm_(dm) {
        EXPECT_TRUE(server.Start());
        Connection admin;
        EXPECT_TRUE(admin.Connect({server.Socket(), "", "root", ""})) << admin.LastError();
        admin.Execute("create database if not exists zivosales default character set latin1");
        OverrideExecutablePath(exeFolder.Path() + "/ZIVOSales");
        TSettings own;
        own.SQLDB_Host = server.Socket();
        own.SQLDB_DBnaam = "zivosales";
        own.SQLDB_User = "root";
        // This setting belongs to this computer, and the restore test expects it to survive.
        own.OnScreenKeyboard = true;
        SaveSettings(own);
        LoadSettings();
        EXPECT_TRUE(dm_.ConnectDatabase({server.Socket(), "zivosales", "root", ""}));
        // Gives the second computer empty tables; their checksums become the baseline that
        // restoring the replaced copy must return to.
        RunCreationScript();
        EXPECT_TRUE(direct.Connect({server.Socket(), "zivosales", "root", ""})) << direct.LastError();
    }

    PrivateServer server;
    ScratchFolder exeFolder;
    Connection direct;

private:
    TDMsales& dm_;
};

// The second computer starts with empty tables, so equal checksums afterwards prove every row came
// from the backup.
TEST_F(BackupTest, ABackupRestoredOnAnEmptyComputerBringsBackEveryRowAndFile) {
    FillStore();
    const Rows tables = TableSums(direct);
    const Files bestel = FilesBelow(Settings.ExeFolder + "/bestel");
    const std::string settingsBefore = ReadFileBytes(SettingsFilePath());
    const std::string path = MakeBackup();
    EXPECT_EQ(path, backups + "/ZIVOSales-20240305-1905.tar.gpg");
    EXPECT_EQ(Settings.lastBackup, "20240305 19:05");
    EXPECT_EQ(LastBackupText(), "Laatste reservekopie: 05-03-2024 19:05, " + backups);
    EXPECT_EQ(DayLogLines().back(), "20240305 19:05 Reservekopie gemaakt: " + path);

    // The clock moves to the next morning, so the copy of the replaced data is named
    // 20240306-0800-voor-terugzetten.
    SetFixedClock(LocalTime{2024, 3, 6, 8, 0, 0});
    SecondComputer second(dm);
    const Rows emptyTables = TableSums(second.direct);
    // One Yes answers the single confirmation question the restore asks.
    person.Answers({Answer::Yes});
    RestoreBackup(path, kPassphrase);

    const std::string replaced = backups + "/ZIVOSales-20240306-0800-voor-terugzetten.tar.gpg";
    ASSERT_FALSE(person.events.empty());
    EXPECT_EQ(person.events.front(),
              "ask: Alle gegevens op deze computer worden vervangen door de reservekopie van 05-03-2024 19:05. "
              "Doorgaan?");
    EXPECT_EQ(person.events.back(),
              "inform: De reservekopie van 05-03-2024 19:05 is teruggezet. De gegevens van voor het terugzetten "
              "staan in " +
                  replaced + ".");
    EXPECT_EQ(SelectedCustomer, 326) << "the visit in progress goes on, as after a restart";
    EXPECT_EQ(TableSums(second.direct), tables);
    // The restore adds exactly one file: the day log of 20240306.
    EXPECT_EQ(FilesBelow(Settings.ExeFolder + "/bestel").size(), bestel.size() + 1) << "today's new day log";
    for (const auto& [name, bytes] : bestel) EXPECT_EQ(ReadFileBytes(Settings.ExeFolder + "/bestel/" + name), bytes);
    const Rows log = DayLogLines();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "20240306 08:00 Reservekopie teruggezet: " + path +
                            " (van 05-03-2024 19:05); de vervangen gegevens staan in " + replaced),
              log.end());

    // The web shop and the representative came along; this computer's database and keyboard stayed.
    const IniFile restored(SettingsFilePath());
    // The IniFile is built from the saved bytes with an empty path, so it reads the settings as
    // they were before the backup.
    const IniFile original("", settingsBefore);
    // The web shop and representative keys must come from the backup; the database host and
    // keyboard setting must stay this computer's.
    for (const char* key : {"filuser", "filtoken", "Domein", "ChainID", "persnr"})
        EXPECT_EQ(restored.Read("Main", key), original.Read("Main", key)) << key;
    EXPECT_EQ(Settings.SQLDB_Host, second.server.Socket());
    EXPECT_TRUE(Settings.OnScreenKeyboard);
    EXPECT_EQ(Settings.backupPassphrase, kPassphrase) << "taken for the next backups";

    // The data it replaced comes back from the copy kept beside the backup.
    person.events.clear();
    person.Answers({Answer::Yes});
    RestoreBackup(replaced, kPassphrase);
    // Restoring the copy made beside the backup must give back the second computer's empty tables.
    EXPECT_EQ(TableSums(second.direct), emptyTables);
    // Points the executable path back at the scratch folder, so teardown does not use the second
    // computer's folder.
    OverrideExecutablePath(folder.Path() + "/ZIVOSales");
}

TEST_F(BackupTest, AroundARestoreNoOrderIsSentTwiceOrLost) {
    WebshopPeer peer(folder.Path());
    // The web shop settings are saved before the backup, so the restored computer uploads to the
    // same peer.
    peer.UseInSettings();
    SaveSettings(Settings);
    FillStore();
    const std::string path = MakeBackup();

    SecondComputer second(dm);
    person.Answers({Answer::Yes});
    RestoreBackup(path, kPassphrase);
    person.events.clear();
    // A standing No refuses every question. So only order 123 (quantity 3) goes, and 124 waits
    // behind its question.
    person.standingAnswer = Answer::No;
    UploadOrders();
    ASSERT_EQ(peer.sim.Orders().size(), 1u) << "the waiting order only";
    EXPECT_EQ(peer.sim.Orders()[0].body, DeliveryOrderFileText(325, {{4711, 3}}));
    EXPECT_EQ(std::count_if(person.events.begin(), person.events.end(),
                            [](const std::string& e) { return e.starts_with("ask: Bestelling 124 "); }),
              1)
        << "the order sent without an answer asks first";

    person.events.clear();
    // With Yes, 124 (quantity 4) is sent. Order 125 is never sent, because its acceptance came
    // back with the restore.
    person.standingAnswer = Answer::Yes;
    UploadOrders();
    ASSERT_EQ(peer.sim.Orders().size(), 2u) << "the unknown one after a Yes, the accepted one never";
    EXPECT_EQ(peer.sim.Orders()[1].body, DeliveryOrderFileText(325, {{4711, 4}}));
    OverrideExecutablePath(folder.Path() + "/ZIVOSales");
}

TEST_F(BackupTest, TheBackupOpensWithGnuPGAndTar) {
    FillStore();
    const std::string path = MakeBackup();
    const std::string out = folder.File("by-hand");
    fs::create_directories(out);
    const std::string passphraseFile = folder.File("passphrase");
    WriteFileBytes(passphraseFile, kPassphrase, true);
    // Decrypting with gpg and piping into tar shows the backup is a plain gpg-encrypted tar that
    // opens without this program.
    const std::string command = "gpg --batch --quiet --homedir " + folder.Path() +
                                " --pinentry-mode loopback --passphrase-file " + passphraseFile + " --decrypt " + path +
                                " | tar -x -C " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(ReadFileBytes(out + "/database.sql").find("INSERT INTO `bestelling` VALUES"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(out + "/bestel/124.onderweg"), "");
    EXPECT_EQ(ReadFileBytes(out + "/bestel/123.xml"), ReadFileBytes(Waiting("123.xml")));
    EXPECT_TRUE(FileExists(out + "/ZIVOSales.ini"));
    EXPECT_TRUE(FileExists(out + "/reservekopie.txt"));
}

TEST_F(BackupTest, AnUnreadableBackupIsRefusedAndNothingChanges) {
    FillStore();
    const std::string good = MakeBackup();
    const std::string bytes = ReadFileBytes(good);
    std::string flipped = bytes;
    // XOR with 0x01 flips the lowest bit of the middle byte. With 1000 bytes, for example, byte
    // 500 changes.
    flipped[bytes.size() / 2] ^= 0x01;
    // Encrypted with the same passphrase, but no backup of ours.
    const std::string otherKind = EncryptedByHand("just some text\n");
    struct Case {
        const char* name;
        std::string contents;
        std::string passphrase;
        std::string reason;
    };
    // Each case pairs broken contents or a wrong passphrase with the reason the message must give,
    // from wrong passphrase to a valid gpg file with no backup inside.
    const std::vector<Case> cases = {
        {"wrong passphrase", bytes, "niet het wachtwoord", "het wachtwoord is onjuist"},
        {"flipped byte", flipped, kPassphrase, "het bestand is beschadigd of onvolledig"},
        {"truncated", bytes.substr(0, bytes.size() * 2 / 3), kPassphrase, "het bestand is beschadigd of onvolledig"},
        {"empty", "", kPassphrase, "het bestand is geen met een wachtwoord versleutelde reservekopie"},
        {"plain text", "[Main]\r\nChainID=AAA\r\n", kPassphrase,
         "het bestand is geen met een wachtwoord versleutelde reservekopie"},
        {"another encrypted file", ReadFileBytes(otherKind), kPassphrase,
         "het bestand is geen reservekopie van ZIVOSales"},
    };
    // This row is added after the backup, so a restore that wrongly went ahead would change the
    // checksums.
    Exec("insert into klantlijst (klantnummer,achternaam) values (999,'Na de reservekopie')");
    const Rows tables = TableSums(direct);
    // What a failed restore must leave alone: the settings file and the folder bestel.
    auto computer = [] {
        Files files = FilesBelow(BestelFolder());
        files.erase(FormatYmd(LocalNow()) + "/LogVandaag.txt");
        files["ZIVOSales.ini"] = ReadFileBytes(SettingsFilePath());
        return files;
    };
    const Files files = computer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("case.tar.gpg");
        WriteFileBytes(path, c.contents);
        person.events.clear();
        RestoreBackup(path, c.passphrase);
        // Exactly one inform event: no confirmation is asked before the file has been read.
        ASSERT_EQ(person.events.size(), 1u);
        EXPECT_TRUE(person.events[0].starts_with("inform: De reservekopie kan niet worden gelezen: " + c.reason))
            << person.events[0];
        EXPECT_EQ(TableSums(direct), tables);
        EXPECT_TRUE(computer() == files);
        // No restore marker may be left behind in the executable folder.
        EXPECT_FALSE(fs::exists(Settings.ExeFolder + "/.reservekopie-terugzetten"));
    }
}

TEST_F(BackupTest, ARestoreThatFailsHalfwayPutsBackWhatItReplaced) {
    FillStore();
    const Rows tables = TableSums(direct);
    Files bestel = FilesBelow(BestelFolder());
    // A backup whose dump the server refuses after this computer's tables were dropped.
    std::string archive;
    // The TarWriter streams its bytes through the callback into the archive string.
    TarWriter tar([&](std::string_view bytes) { archive += bytes; });
    // A valid header and settings file let the restore get past reading the file. The dump then
    // breaks off inside an INSERT, after its CREATE TABLE.
    tar.AddFile("reservekopie.txt", JoinLines({"ZIVOSales reservekopie 1", "Gemaakt 20240301 18:00"}), 0);
    tar.AddFile("database.sql", "CREATE TABLE `klantlijst` (`klantnummer` int);\nINSERT INTO `klantlijst` VALUES (1,\n",
                0);
    tar.AddFile("ZIVOSales.ini", "[Main]\r\nChainID=XXX\r\n", 0);
    tar.AddFolder("bestel", 0);
    tar.Finish();

    person.Answers({Answer::Yes});
    // Encrypted by hand because MakeBackup only writes complete dumps.
    RestoreBackup(EncryptedByHand(archive), kPassphrase);
    ASSERT_FALSE(person.events.empty());
    EXPECT_TRUE(person.events.back().starts_with("inform: Het terugzetten is mislukt: mariadb: "))
        << person.events.back();
    EXPECT_TRUE(person.events.back().ends_with(". De gegevens op deze computer zijn weer zoals ze waren."));
    EXPECT_EQ(TableSums(direct), tables);
    Files now = FilesBelow(BestelFolder());
    // The day log is removed from both snapshots, since the failed restore is logged there.
    for (Files* files : {&bestel, &now}) files->erase("20240305/LogVandaag.txt");
    EXPECT_TRUE(now == bestel);
    // ChainID stays AAA and does not become the XXX of the broken backup's settings file.
    EXPECT_EQ(Settings.ChainID, "AAA");
}

TEST_F(BackupTest, SavingTheDayCloseMakesABackupAndAFailureIsToldWithTheDayCloseSaved) {
    TDayClose screen;
    screen.FormShow();
    std::string report;
    const auto save = [&report](const std::string& path, const Document&) {
        report = path;
        WriteFileBytes(path, "%PDF-1.4 dagafsluiting");
    };
    person.events.clear();
    screen.SaveReport(save);
    EXPECT_EQ(person.events, Rows{"inform: De dagafsluiting is opgeslagen als " + report});
    const std::string path = backups + "/ZIVOSales-20240305-1905.tar.gpg";
    // The backup is made at the fixed 19:05, so its name is known without asking SaveReport.
    const std::string unpacked = Unpack(path).folder;
    EXPECT_EQ(ReadFileBytes(unpacked + "/bestel/" + fs::relative(report, BestelFolder()).string()),
              "%PDF-1.4 dagafsluiting");

    // A folder under /proc cannot be created. The backup then fails, while the day close must
    // still be saved and reported first.
    SaveBackupSettings(kPassphrase, "/proc/geen-map");
    person.events.clear();
    screen.SaveReport(save);
    ASSERT_EQ(person.events.size(), 2u);
    EXPECT_EQ(person.events[0], "inform: De dagafsluiting is opgeslagen als " + report);
    EXPECT_TRUE(
        person.events[1].starts_with("inform: Er is geen reservekopie gemaakt: Kan de map /proc/geen-map "
                                     "niet maken: "));
    EXPECT_TRUE(person.events[1].ends_with(". De dagafsluiting is wel opgeslagen."));
    const Rows log = DayLogLines();
    // The day log ends with the save line and then the failure line.
    EXPECT_EQ(log[log.size() - 2], "20240305 19:05 Dagafsluiting opgeslagen: " + report);
    EXPECT_TRUE(log.back().starts_with("20240305 19:05 Reservekopie mislukt: Kan de map /proc/geen-map")) << log.back();
}

TEST_F(BackupTest, OnlyTheNewestTenBackupsAreKept) {
    // Twelve backups, one per minute from 19:00 to 19:11.
    for (int minute = 0; minute < 12; ++minute) {
        SetFixedClock(LocalTime{2024, 3, 5, 19, minute, 0});
        MakeBackup();
    }
    // A file that is not a backup, to show pruning only removes backups.
    WriteFileBytes(backups + "/notities.txt", "van de chauffeur");
    SetFixedClock(LocalTime{2024, 3, 5, 19, 12, 0});
    // The thirteenth backup leaves ten: minutes 03 to 12, with 00 to 02 removed.
    MakeBackup();
    Rows expected;
    for (int minute = 3; minute <= 12; ++minute)
        expected.push_back("ZIVOSales-20240305-19" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) +
                           ".tar.gpg");
    expected.push_back("notities.txt");
    EXPECT_EQ(Names(backups), expected);
}

TEST_F(BackupTest, AKilledBackupLeavesTheEarlierOnesAndNothingThatLooksLikeABackup) {
    FillStore();
    // Enough rows that the kill lands while the file is being written.
    Exec("insert into assortiment (APN,omschrijving) select 100000+seq, repeat('x',200) from seq_1_to_20000");
    const std::string earlier = MakeBackup();
    const std::string earlierBytes = ReadFileBytes(earlier);

    SetFixedClock(LocalTime{2024, 3, 5, 19, 30, 0});
    // The child makes the backup. It ends with _exit, so it never returns into the test framework
    // or runs the parent's cleanup.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            MakeBackup();
        } catch (...) {}
        ::_exit(0);
    }
    bool writing = false;
    // Polls up to 3000 times, 2 ms apart (about 6 s), until a temporary file name appears in the
    // backup folder.
    for (int i = 0; i < 3000 && !writing; ++i) {
        for (const std::string& name : Names(backups)) writing |= IsTemporaryFileName(name);
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(writing);

    // Only the earlier backup and temporary leftovers may remain; nothing with a backup's name.
    for (const std::string& name : Names(backups))
        EXPECT_TRUE(name == "ZIVOSales-20240305-1905.tar.gpg" || IsTemporaryFileName(name)) << name;
    EXPECT_EQ(ReadFileBytes(earlier), earlierBytes);
    SetFixedClock(LocalTime{2024, 3, 5, 19, 31, 0});
    // The next backup must remove the leftover temporary file.
    MakeBackup();
    EXPECT_EQ(Names(backups), (Rows{"ZIVOSales-20240305-1905.tar.gpg", "ZIVOSales-20240305-1931.tar.gpg"}))
        << "the next backup clears what the killed one left";
}

TEST_F(BackupTest, ABackupDuringAFinishHoldsAllOfItOrNoneOfIt) {
    FillStore();
    for (int number = 200; number < 204; ++number) AddOrder(number, 326, "aanvul");
    Connection finisher;
    ASSERT_TRUE(finisher.Connect({TestServerSocket(), database.Name(), "root", ""}));
    // The open transaction marks 200–201 finished. The backup starts, and 30 ms later 202–203 and
    // a line for 203 follow before the commit.
    finisher.Begin();
    finisher.Execute("update bestelling set status=1 where bestelnummer between 200 and 201");
    std::string path;
    std::thread backup([&] { path = MakeBackup(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    finisher.Execute("update bestelling set status=1 where bestelnummer between 202 and 203");
    finisher.Execute("insert into bestelregels values (203,1,42,1)");
    finisher.Commit();
    backup.join();

    const std::string dump = ReadFileBytes(Unpack(path).folder + "/database.sql");
    // "before" is true when the dump still shows order 200 open with status 0.
    const bool before = dump.find("(200,326,'2024-03-05 09:00:00',0,") != std::string::npos;
    for (int number = 201; number < 204; ++number) {
        const std::string open = "(" + std::to_string(number) + ",326,'2024-03-05 09:00:00',0,";
        // The other three orders must agree with 200: all open, or all finished.
        EXPECT_EQ(dump.find(open) != std::string::npos, before) << number;
    }
    // The new line of order 203 must be present exactly when the orders are finished.
    EXPECT_EQ(dump.find("(203,1,42,1)") == std::string::npos, before);
}

TEST_F(BackupTest, WithoutAPassphraseOrAFolderNoBackupIsMadeAndThePersonIsTold) {
    SaveBackupSettings("", backups);
    // An empty passphrase must show the backup screen. The empty handler closes it without
    // entering one, so no backup follows.
    person.OnShow(Screen::Reservekopie, [] {});
    MakeBackupNow();
    EXPECT_EQ(person.events, Rows{"show: " + std::to_string(static_cast<int>(Screen::Reservekopie))})
        << "asks for the passphrase first, then stops";

    // With a passphrase but a folder that cannot be made, there is one message and a log line. The
    // last-backup text stays unchanged.
    SaveBackupSettings(kPassphrase, "/proc/geen-map");
    person.events.clear();
    MakeBackupNow();
    ASSERT_EQ(person.events.size(), 1u);
    EXPECT_TRUE(
        person.events[0].starts_with("inform: Er is geen reservekopie gemaakt: Kan de map /proc/geen-map niet maken: "))
        << person.events[0];
    EXPECT_TRUE(DayLogLines().back().starts_with("20240305 19:05 Reservekopie mislukt: ")) << DayLogLines().back();
    EXPECT_EQ(LastBackupText(), "Nog geen reservekopie");
}

TEST_F(BackupTest, TheFolderIsTheSettingElseAWritableMediumElseTheHomeFolder) {
    SaveBackupSettings(kPassphrase, "");
    const std::string media = folder.File("media") + "/" + ::getpwuid(::getuid())->pw_name;
    // A folder under /media/<user> on the same file system as its parent does not count as a
    // medium, so the home fallback wins.
    fs::create_directories(media + "/op-dezelfde-schijf");
    EXPECT_EQ(BackupFolder(), folder.File("home") + "/ZIVOSales-reservekopie") << "a folder is no medium";

    // A medium is a file system of its own under /media/<user>: here that of /dev/shm.
    char shm[] = "/dev/shm/zivo-stick-XXXXXX";
    // mkdtemp creates a unique folder under /dev/shm and fills in the XXXXXX in place.
    ASSERT_NE(::mkdtemp(shm), nullptr);
    fs::create_directory_symlink(shm, media + "/USB");
    struct stat stick, scratch;
    // Checked only when /dev/shm really is another device than the scratch folder; otherwise no
    // medium can be shown.
    if (::stat(shm, &stick) == 0 && ::stat(media.c_str(), &scratch) == 0 && stick.st_dev != scratch.st_dev) {
        EXPECT_EQ(BackupFolder(), media + "/USB");
    }
    fs::remove_all(shm);

    // A folder in the setting is used as given, ahead of any medium or the home folder.
    SaveBackupSettings(kPassphrase, "/mnt/usb");
    EXPECT_EQ(BackupFolder(), "/mnt/usb");
}
}  // namespace
