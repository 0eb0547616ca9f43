// The process-wide settings record and the settings file beside the executable
// (the executable's path with ".ini"): sections "Main" and "LocalSQL".
#pragma once

#include <string>

// A keyboard-wedge scanner sends a character every 2 to 20 ms (USB ones every few
// milliseconds, Bluetooth ones up to about 20); even a fast typist leaves 80 ms and more
// between keys, and only now and then, on a rolled pair of keys, less. Twice the slowest
// scanner keeps both apart.
inline constexpr int kDefaultScannerKeyGapMs = 40;
// A pause outside this range is taken as a mistake and gives the default.
inline constexpr int kLongestScannerKeyGapMs = 1000;
// The submission port of mail servers, with STARTTLS.
inline constexpr int kDefaultMailPort = 587;

// Section "Printer": the paper documents are laid out for, as the settings screen names it
// ("Papier"): the printer's own, or A4 or a roll of 80 or 58 mm whatever the printer says.
enum class PaperChoice { Automatic, A4, Roll80, Roll58 };
// "Automatisch", "A4", "Bon 80 mm", "Bon 58 mm"; and back, a name it does not know giving Automatic.
const char* PaperChoiceName(PaperChoice choice);
PaperChoice PaperChoiceNamed(const std::string& name);
inline constexpr PaperChoice kPaperChoices[] = {PaperChoice::Automatic, PaperChoice::A4, PaperChoice::Roll80,
                                                PaperChoice::Roll58};

struct TSettings {
    std::string ChainID = "AAA";
    int filiaalnummer = 0;
    int persnr = 0;
    std::string filuser;
    std::string filtoken;
    std::string Domein;
    std::string SQLDB_DBnaam;
    std::string SQLDB_Host;
    std::string SQLDB_User;
    std::string SQLDB_Password;
    // On the delivery note: the company's name and address line, and whether the note opens
    // by itself once "Klaar" has finished a customer.
    std::string companyName;
    std::string companyAddress;
    bool deliveryNoteAfterFinish = false;
    // The executable's folder without a trailing separator; root of the day folders.
    std::string ExeFolder;
    // Main/Schermtoetsenbord: the on-screen keyboard for a touch screen without keys;
    // switched off (0) on a computer with a keyboard.
    bool OnScreenKeyboard = false;
    // Section "Scanner": the scan sounds on or off, and the longest pause in milliseconds
    // between two characters that still counts as the scanner typing (see kDefaultScannerKeyGapMs).
    bool scanSound = true;
    int scannerKeyGapMs = kDefaultScannerKeyGapMs;
    // Section "Printer": Naam, the printer documents go to (empty: the system's default
    // printer), and Papier, the paper they are laid out for.
    std::string printerName;
    PaperChoice paper = PaperChoice::Automatic;
    // Section "Reservekopie": the passphrase of the encrypted backups (Wachtwoord, base64 as
    // the database password), their folder (Map; empty: a removable medium, else the home
    // folder), and when ("yyyymmdd hh:mm", empty: never) and where the last one was made
    // (Laatste, LaatsteMap).
    std::string backupPassphrase;
    std::string backupFolder;
    std::string lastBackup;
    std::string lastBackupFolder;
    // Section "Mail": the mail server the signed delivery notes go out through (always
    // encrypted: TLS from the start on port 465, STARTTLS on any other), its login (the
    // password stored in Base64), the sender's address, and whether a signed delivery note
    // is mailed to the shop by itself when it is saved.
    std::string mailServer;
    int mailPort = kDefaultMailPort;
    std::string mailUser;
    std::string mailPassword;
    std::string mailSender;
    bool mailSignedDeliveryNote = false;
};

extern TSettings Settings;

// The running executable's full path (tests point it into a scratch folder).
std::string ExecutablePath();
void OverrideExecutablePath(const std::string& path);
std::string SettingsFilePath();

// Whether the settings file asks for the on-screen keyboard; read on its own because the
// program entry chooses the input method before anything else.
bool OnScreenKeyboardWanted();

// Beside the executable, ExeFolder/bestel: the XML order files that wait for upload, and the day folders.
std::string BestelFolder();
// ExeFolder/bestel/<yyyymmdd> for the given date text.
std::string DayFolderFor(const std::string& yyyymmdd);
// Today's day folder.
std::string TodayFolder();
// Today's day folder, created with any missing parents when the date changed since start-up.
std::string EnsureTodayFolder();

// Fills Settings from the file (missing file or keys give the defaults) and makes sure
// that ExeFolder and today's day folder exist.
void LoadSettings();

// Writes the passphrase and the folder of the backups into the file and into Settings,
// leaving every other key as it is.
void SaveBackupSettings(const std::string& passphrase, const std::string& folder);
// Records the last backup ("yyyymmdd hh:mm" and its folder) in the file and in Settings.
void RecordLastBackup(const std::string& moment, const std::string& folder);

// Writes every key of both sections from the given values; does not change Settings.
// The four LocalSQL values are stored in their base64 form.
void SaveSettings(const TSettings& values);
