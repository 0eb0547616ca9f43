/*
 * Loads the process-wide Settings from the ini file beside the executable and writes it back.
 * LoadSettings reads every key into a fresh TSettings, assigns it in one step, and then creates
 * ExeFolder and today's day folder. SaveSettings writes from the values it is given and leaves
 * Settings alone. The backup keys are also written on their own through KeepBackupSettings, which
 * copies them into Settings as well. ExecutablePath, which tests can override, is the root of both
 * the ini path and the folders.
 */
#include "context/Settings.h"

#include "base/Base64.h"
#include "base/Clock.h"
#include "base/IniFile.h"
#include "base/TextFile.h"

#include <unistd.h>

#include <climits>

TSettings Settings;

namespace {
// While this is empty, the path comes from /proc/self/exe.
std::string executablePathOverride;

const char* const kOnScreenKeyboardKey = "Schermtoetsenbord";

// Any nonzero value switches the keyboard on; a missing key gives 0, so it stays off.
bool ReadOnScreenKeyboard(const IniFile& file) { return file.ReadInteger("Main", kOnScreenKeyboardKey, 0) != 0; }

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // The folder with its separator, then exactly that one character dropped: "/" gives "".
    std::string withSeparator = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    return withSeparator.substr(0, withSeparator.size() - 1);
}

const char* const kBackupSection = "Reservekopie";

void ReadBackupSettings(const IniFile& file, TSettings& loaded) {
    // Only the passphrase is stored in Base64; the folder and the two last-backup values are plain
    // text.
    loaded.backupPassphrase = Base64Decode(file.ReadString(kBackupSection, "Wachtwoord", ""));
    loaded.backupFolder = file.ReadString(kBackupSection, "Map", "");
    loaded.lastBackup = file.ReadString(kBackupSection, "Laatste", "");
    loaded.lastBackupFolder = file.ReadString(kBackupSection, "LaatsteMap", "");
}

void WriteBackupSettings(IniFile& file, const TSettings& values) {
    file.Write(kBackupSection, "Wachtwoord", Base64Encode(values.backupPassphrase));
    file.Write(kBackupSection, "Map", values.backupFolder);
    file.Write(kBackupSection, "Laatste", values.lastBackup);
    file.Write(kBackupSection, "LaatsteMap", values.lastBackupFolder);
}

// Writes the backup keys of the values into the file, leaving every other key as it is,
// and takes them into Settings.
void KeepBackupSettings(const TSettings& values) {
    // The file is opened afresh and only the four backup keys are written before Save, so every
    // other stored key keeps its value.
    IniFile file(SettingsFilePath());
    WriteBackupSettings(file, values);
    file.Save();
    // Settings takes the values only after the file has been saved.
    Settings.backupPassphrase = values.backupPassphrase;
    Settings.backupFolder = values.backupFolder;
    Settings.lastBackup = values.lastBackup;
    Settings.lastBackupFolder = values.lastBackupFolder;
}

int ScannerKeyGap(int milliseconds) {
    // Only 1 to 1000 ms is kept: 25 stays 25, while 0, -5 or 1500 become 40.
    return milliseconds >= 1 && milliseconds <= kLongestScannerKeyGapMs ? milliseconds : kDefaultScannerKeyGapMs;
}
}  // namespace

// The switch has no default, so a value it does not list falls through to "Automatisch".
const char* PaperChoiceName(PaperChoice choice) {
    switch (choice) {
        case PaperChoice::A4:
            return "A4";
        case PaperChoice::Roll80:
            return "Bon 80 mm";
        case PaperChoice::Roll58:
            return "Bon 58 mm";
        case PaperChoice::Automatic:
            break;
    }
    return "Automatisch";
}

PaperChoice PaperChoiceNamed(const std::string& name) {
    // A name that matches none of the choices, including an empty one, gives Automatic, so reading
    // the file never fails on this key.
    for (PaperChoice choice : kPaperChoices)
        if (name == PaperChoiceName(choice)) return choice;
    return PaperChoice::Automatic;
}

std::string ExecutablePath() {
    if (!executablePathOverride.empty()) return executablePathOverride;
    char buffer[PATH_MAX];
    // readlink does not add a terminator; the length it returns builds the string, and leaving one
    // byte free keeps a full buffer apart from a cut-off path.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // On failure the name is relative: the settings file becomes "ZIVOSales.ini" in the working
    // folder, and ExeFolder becomes ".".
    if (length <= 0) return "ZIVOSales";
    return std::string(buffer, static_cast<size_t>(length));
}

void OverrideExecutablePath(const std::string& path) { executablePathOverride = path; }

std::string SettingsFilePath() {
    std::string path = ExecutablePath();
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // Only a dot after the last slash counts as an extension: "/opt/zivo/app.bin" gives
    // "/opt/zivo/app.ini", while "/opt/v1.2/app" gives "/opt/v1.2/app.ini".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path + ".ini";
}

// Only this one key is read, so it works before LoadSettings has run.
bool OnScreenKeyboardWanted() { return ReadOnScreenKeyboard(IniFile(SettingsFilePath())); }

std::string BestelFolder() { return Settings.ExeFolder + "/bestel"; }

std::string DayFolderFor(const std::string& yyyymmdd) { return BestelFolder() + "/" + yyyymmdd; }

std::string TodayFolder() { return DayFolderFor(FormatYmd(LocalNow())); }

std::string EnsureTodayFolder() {
    std::string folder = TodayFolder();
    ForceDirectories(folder);
    return folder;
}

void LoadSettings() {
    IniFile file(SettingsFilePath());
    TSettings loaded;
    // A missing file or key gives the default passed to each read, and these defaults match the
    // ones in TSettings.
    loaded.ChainID = file.ReadString("Main", "ChainID", "AAA");
    loaded.filiaalnummer = file.ReadInteger("Main", "filiaalnummer", 0);
    loaded.persnr = file.ReadInteger("Main", "persnr", 0);
    loaded.filuser = file.ReadString("Main", "filuser", "");
    loaded.filtoken = file.ReadString("Main", "filtoken", "");
    loaded.Domein = file.ReadString("Main", "Domein", "");
    loaded.companyName = file.ReadString("Main", "Bedrijfsnaam", "");
    loaded.companyAddress = file.ReadString("Main", "Bedrijfsadres", "");
    loaded.deliveryNoteAfterFinish = file.ReadInteger("Main", "PakbonNaKlaar", 0) != 0;
    // The four LocalSQL values are stored in Base64 and decoded here.
    loaded.SQLDB_DBnaam = Base64Decode(file.ReadString("LocalSQL", "SQLDB_DBnaam", ""));
    loaded.SQLDB_Host = Base64Decode(file.ReadString("LocalSQL", "SQLDB_Host", ""));
    loaded.SQLDB_User = Base64Decode(file.ReadString("LocalSQL", "SQLDB_User", ""));
    loaded.SQLDB_Password = Base64Decode(file.ReadString("LocalSQL", "SQLDB_Password", ""));
    loaded.OnScreenKeyboard = ReadOnScreenKeyboard(file);
    loaded.scanSound = file.ReadInteger("Scanner", "Geluid", 1) != 0;
    // A stored pause outside 1 to 1000 ms is replaced by the default when it is read.
    loaded.scannerKeyGapMs = ScannerKeyGap(file.ReadInteger("Scanner", "MaxTekenpauze", kDefaultScannerKeyGapMs));
    loaded.printerName = file.ReadString("Printer", "Naam", "");
    loaded.paper = PaperChoiceNamed(file.ReadString("Printer", "Papier", PaperChoiceName(PaperChoice::Automatic)));
    ReadBackupSettings(file, loaded);
    loaded.mailServer = file.ReadString("Mail", "Server", "");
    loaded.mailPort = file.ReadInteger("Mail", "Poort", kDefaultMailPort);
    loaded.mailUser = file.ReadString("Mail", "Gebruiker", "");
    loaded.mailPassword = Base64Decode(file.ReadString("Mail", "Wachtwoord", ""));
    loaded.mailSender = file.ReadString("Mail", "Afzender", "");
    loaded.mailSignedDeliveryNote = file.ReadInteger("Mail", "PakbonMailen", 0) != 0;
    // ExeFolder is not read from the file; it always follows the executable's location.
    loaded.ExeFolder = FolderOf(ExecutablePath());
    // Settings is assigned as a whole, so no reader sees a half-loaded record.
    Settings = loaded;

    // A folder that cannot be made is not reported: the later writes into it fail on their own.
    ForceDirectories(Settings.ExeFolder.empty() ? "/" : Settings.ExeFolder);
    // TodayFolder reads Settings.ExeFolder, so it must come after the assignment above.
    ForceDirectories(TodayFolder());
}

void SaveSettings(const TSettings& values) {
    IniFile file(SettingsFilePath());
    file.Write("Main", "ChainID", values.ChainID);
    file.Write("Main", "filiaalnummer", std::to_string(values.filiaalnummer));
    file.Write("Main", "persnr", std::to_string(values.persnr));
    file.Write("Main", "filuser", values.filuser);
    file.Write("Main", "filtoken", values.filtoken);
    file.Write("Main", "Domein", values.Domein);
    file.Write("Main", "Bedrijfsnaam", values.companyName);
    file.Write("Main", "Bedrijfsadres", values.companyAddress);
    file.Write("Main", "PakbonNaKlaar", values.deliveryNoteAfterFinish ? "1" : "0");
    file.Write("LocalSQL", "SQLDB_DBnaam", Base64Encode(values.SQLDB_DBnaam));
    file.Write("LocalSQL", "SQLDB_Host", Base64Encode(values.SQLDB_Host));
    file.Write("LocalSQL", "SQLDB_User", Base64Encode(values.SQLDB_User));
    file.Write("LocalSQL", "SQLDB_Password", Base64Encode(values.SQLDB_Password));
    file.Write("Main", kOnScreenKeyboardKey, values.OnScreenKeyboard ? "1" : "0");
    file.Write("Scanner", "Geluid", values.scanSound ? "1" : "0");
    // The pause is checked on writing as well, so the file never holds a value outside the range.
    file.Write("Scanner", "MaxTekenpauze", std::to_string(ScannerKeyGap(values.scannerKeyGapMs)));
    file.Write("Printer", "Naam", values.printerName);
    file.Write("Printer", "Papier", PaperChoiceName(values.paper));
    WriteBackupSettings(file, values);
    file.Write("Mail", "Server", values.mailServer);
    file.Write("Mail", "Poort", std::to_string(values.mailPort));
    file.Write("Mail", "Gebruiker", values.mailUser);
    file.Write("Mail", "Wachtwoord", Base64Encode(values.mailPassword));
    file.Write("Mail", "Afzender", values.mailSender);
    file.Write("Mail", "PakbonMailen", values.mailSignedDeliveryNote ? "1" : "0");
    file.Save();
}

void SaveBackupSettings(const std::string& passphrase, const std::string& folder) {
    // Starting from a copy of Settings gives KeepBackupSettings a complete record, but it writes
    // and copies only the backup fields.
    TSettings values = Settings;
    values.backupPassphrase = passphrase;
    values.backupFolder = folder;
    KeepBackupSettings(values);
}

void RecordLastBackup(const std::string& moment, const std::string& folder) {
    TSettings values = Settings;
    values.lastBackup = moment;
    values.lastBackupFolder = folder;
    KeepBackupSettings(values);
}
