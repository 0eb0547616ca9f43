#include "backup/Backup.h"

#include "backup/BackupArchive.h"
#include "backup/BackupFolder.h"
#include "backup/TarArchive.h"
#include "base/Clock.h"
#include "base/Errors.h"
#include "base/IniFile.h"
#include "base/PersonPort.h"
#include "base/TextFile.h"
#include "context/DatabaseConnect.h"
#include "context/DayLog.h"
#include "context/Settings.h"
#include "store/SalesDM.h"
#include "visit/CustomerSelection.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
unsigned restoresDone = 0;

// This computer's own settings, which a restore leaves as they are: the database it uses,
// where its backups go, and its scanner and printer.
const std::vector<std::string> kComputerSections = {"LocalSQL", "Reservekopie", "Scanner", "Printer"};
const std::vector<std::string> kComputerMainKeys = {"Schermtoetsenbord"};

std::string DmyHm(const LocalTime& t) { return FormatDmy(t) + FormatYmdHm(t).substr(8); }

std::optional<LocalTime> ParseYmdHm(const std::string& text) {
    // "yyyymmdd hh:mm"
    if (text.size() != 14 || text[8] != ' ' || text[11] != ':') return std::nullopt;
    return ParseDatabaseDateTime(text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2) + " " +
                                 text.substr(9, 5) + ":00");
}

bool Before(const LocalTime& a, const LocalTime& b) {
    return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <
           std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

// Removes a folder with everything in it when it goes out of scope.
class ScratchTree {
public:
    explicit ScratchTree(std::string path) : path_(std::move(path)) { Remove(); }
    ~ScratchTree() { Remove(); }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;
    const std::string& Path() const { return path_; }

private:
    void Remove() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string path_;
};

void MakeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw FileError("Kan de map " + folder + " niet maken: " + error.message());
}

void FlushFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The section and key lines of an INI text, in order.
std::vector<std::tuple<std::string, std::string, std::string>> IniEntries(const std::string& text) {
    std::vector<std::tuple<std::string, std::string, std::string>> entries;
    std::string section;
    for (std::string_view line : TextLines(text)) {
        if (line.starts_with("[") && line.find(']') != std::string_view::npos) {
            section = std::string(line.substr(1, line.find(']') - 1));
        } else if (size_t equals = line.find('='); equals != std::string_view::npos && !section.empty()) {
            entries.emplace_back(section, std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
        }
    }
    return entries;
}

bool SameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool OneOf(const std::string& name, const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, name); });
}

// The backup's settings, less this computer's own, written into this computer's file.
void RestoreSettings(const std::string& backupSettingsFile) {
    IniFile settings(SettingsFilePath());
    for (const auto& [section, key, value] : IniEntries(ReadFileBytes(backupSettingsFile))) {
        if (OneOf(section, kComputerSections) || (SameName(section, "Main") && OneOf(key, kComputerMainKeys))) continue;
        settings.Write(section, key, value);
    }
    settings.Save();
}

// The folder "bestel" of the backup in place of this computer's, each as a whole.
void RestoreBestel(const std::string& unpackedBestel) {
    const std::string bestel = BestelFolder();
    const std::string replaced = Settings.ExeFolder + "/.bestel-vervangen";
    std::error_code error;
    fs::remove_all(replaced, error);
    if (fs::exists(bestel) && ::rename(bestel.c_str(), replaced.c_str()) != 0)
        ThrowFileError("Kan niet hernoemen:", bestel);
    if (::rename(unpackedBestel.c_str(), bestel.c_str()) != 0) ThrowFileError("Kan niet hernoemen naar", bestel);
    FlushFolder(Settings.ExeFolder);
    fs::remove_all(replaced, error);
}

// Keeps the data of this computer in a backup beside the chosen file (or in the backup
// folder when that one cannot be written); returns its path.
std::string KeepReplacedData(const std::string& chosen, const std::string& passphrase) {
    const LocalTime now = LocalNow();
    const std::string name = ReplacedDataFileName(now);
    const std::string beside = fs::path(chosen).parent_path().string();
    try {
        WriteBackupFile(beside + "/" + name, passphrase, SettingsDatabase(), Settings.ExeFolder, now);
        return beside + "/" + name;
    } catch (const std::exception&) {
        const std::string folder = BackupFolder();
        if (folder == beside) throw;
        MakeFolder(folder);
        WriteBackupFile(folder + "/" + name, passphrase, SettingsDatabase(), Settings.ExeFolder, now);
        return folder + "/" + name;
    }
}

// The tables, the folder "bestel" and the settings of an unpacked backup in place of this computer's.
void ReplaceData(const std::string& unpacked) {
    LoadDump(SettingsDatabase(), unpacked + "/" + kDumpName);
    RestoreBestel(unpacked + "/" + kBestelName);
    RestoreSettings(unpacked + "/" + kSettingsName);
}

// A restore that failed halfway (the server stopped, the disk is full) puts back the data
// it had kept; when even that fails, the person is told where that data is. Returns what
// the person is told.
std::string UndoFailedRestore(const std::string& path, const std::string& reason, const std::string& replaced,
                              const std::string& passphrase) {
    AppendDayLog("Reservekopie niet teruggezet: " + path + ": " + reason);
    try {
        const ScratchTree unpacked(Settings.ExeFolder + "/.reservekopie-herstellen");
        ReplaceData(UnpackBackupFile(replaced, passphrase, unpacked.Path()).folder);
        AppendDayLog("Gegevens van voor het terugzetten hersteld uit " + replaced);
        return "Het terugzetten is mislukt: " + reason + ". De gegevens op deze computer zijn weer zoals ze waren.";
    } catch (const std::exception& failure) {
        AppendDayLog("Gegevens van voor het terugzetten niet hersteld: " + std::string(failure.what()));
        return "Het terugzetten is mislukt: " + reason + ". De gegevens van voor het terugzetten staan in " + replaced +
               "; zet die terug met Reservekopie terugzetten.";
    }
}

// Takes the restored data into use: the settings, the connection and the open visit.
void TakeIntoUse(const std::string& passphrase) {
    LoadSettings();
    if (Settings.backupPassphrase.empty()) SaveBackupSettings(passphrase, Settings.backupFolder);
    ClearCustomerSelection();
    if (ConnectDatabaseOrTell()) ResumeOpenCustomer();
}
// After the Yes: keeps this computer's data, then puts the unpacked backup in its place and
// takes it into use. Returns what the person is told.
std::string ReplaceWithBackup(const std::string& path, const std::string& unpacked, const std::string& made,
                              const std::string& passphrase) {
    std::string replaced;
    try {
        replaced = KeepReplacedData(path, passphrase);
    } catch (const std::exception& failure) {
        AppendDayLog("Reservekopie niet teruggezet: " + path + ": " + failure.what());
        return std::string(
                   "De reservekopie is niet teruggezet: de gegevens op deze computer konden niet eerst "
                   "worden bewaard: ") +
               failure.what();
    }
    ++restoresDone;
    std::string outcome;
    try {
        ReplaceData(unpacked);
        AppendDayLog("Reservekopie teruggezet: " + path + " (van " + made + "); de vervangen gegevens staan in " +
                     replaced);
        outcome = "De reservekopie van " + made + " is teruggezet. De gegevens van voor het terugzetten staan in " +
                  replaced + ".";
    } catch (const std::exception& failure) {
        outcome = UndoFailedRestore(path, failure.what(), replaced, passphrase);
    }
    TakeIntoUse(passphrase);
    return outcome;
}
}  // namespace

std::string MakeBackup() {
    try {
        if (Settings.backupPassphrase.empty())
            throw BackupUnreadable("er is geen wachtwoord voor de reservekopie ingesteld");
        const std::string folder = BackupFolder();
        MakeFolder(folder);
        // A backup cut short left its temporary file; it was never a backup.
        RemoveTemporaryFiles(folder);
        const LocalTime now = LocalNow();
        const std::string path = folder + "/" + BackupFileName(now);
        WriteBackupFile(path, Settings.backupPassphrase, SettingsDatabase(), Settings.ExeFolder, now);
        RemoveOldBackups(folder);
        RecordLastBackup(FormatYmdHm(now), folder);
        AppendDayLog("Reservekopie gemaakt: " + path);
        return path;
    } catch (const std::exception& failure) {
        AppendDayLog(std::string("Reservekopie mislukt: ") + failure.what());
        throw;
    }
}

void MakeBackupNow() {
    if (Settings.backupPassphrase.empty()) Person().ShowModal(Screen::Reservekopie);
    if (Settings.backupPassphrase.empty()) return;
    std::string path;
    try {
        BusyCursor busy;
        path = MakeBackup();
    } catch (const std::exception& failure) {
        Person().Inform(std::string("Er is geen reservekopie gemaakt: ") + failure.what());
        return;
    }
    Person().Inform("De reservekopie is gemaakt: " + path);
}

void BackupAfterDayClose() {
    // Backups not set up yet: the main menu says so all day, in colour.
    if (Settings.backupPassphrase.empty()) return;
    try {
        BusyCursor busy;
        MakeBackup();
    } catch (const std::exception& failure) {
        Person().Inform(std::string("Er is geen reservekopie gemaakt: ") + failure.what() +
                        ". De dagafsluiting is wel opgeslagen.");
    }
}

std::string LastBackupText() {
    const std::optional<LocalTime> last = ParseYmdHm(Settings.lastBackup);
    if (!last) return "Nog geen reservekopie";
    return "Laatste reservekopie: " + DmyHm(*last) + ", " + Settings.lastBackupFolder;
}

std::string BackupWarningText() {
    const std::optional<LocalTime> last = ParseYmdHm(Settings.lastBackup);
    if (!last) return "Nog geen reservekopie";
    if (!Before(*last, AddDays(LocalNow(), -1))) return "";
    return "Geen reservekopie sinds " + FormatDmy(*last);
}

void RestoreBackup(const std::string& path, const std::string& passphrase) {
    const ScratchTree unpacked(Settings.ExeFolder + "/.reservekopie-terugzetten");
    UnpackedBackup backup;
    try {
        BusyCursor busy;
        backup = UnpackBackupFile(path, passphrase, unpacked.Path());
    } catch (const BackupUnreadable& unreadable) {
        AppendDayLog("Reservekopie niet teruggezet: " + path + ": " + unreadable.what());
        Person().Inform(std::string("De reservekopie kan niet worden gelezen: ") + unreadable.what());
        return;
    }
    const std::string made = DmyHm(backup.made);
    if (Person().Ask("Alle gegevens op deze computer worden vervangen door de reservekopie van " + made + ". Doorgaan?",
                     false) != Answer::Yes)
        return;

    const std::string outcome = [&] {
        BusyCursor busy;
        return ReplaceWithBackup(path, unpacked.Path(), made, passphrase);
    }();
    Person().Inform(outcome);
}

unsigned RestoresDone() { return restoresDone; }
