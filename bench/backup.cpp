// A backup of a store of realistic size (50,000 articles with their van stock, 300
// customers with 12 visits each in the history, 200 orders of 10 lines) and its restore:
// the database dump, the files, the encryption, and back; beside mariadb-dump and the
// mariadb client alone.
#include "backup/Backup.h"

#include "Median.h"
#include "backup/BackupArchive.h"
#include "backup/BackupFolder.h"
#include "backup/ChildProcess.h"
#include "base/Clock.h"
#include "context/Settings.h"
#include "support/BenchData.h"
#include "support/FakePerson.h"
#include "support/HistoryRows.h"

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

namespace {
constexpr const char* kPassphrase = "wachtwoord van de bus";

BenchSizes StoreSizes() {
    BenchSizes sizes;
    sizes.orders = 200;
    return sizes;
}

// 300 customers, each with 12 visits in the history, and the backup's settings.
bool AddCustomersWithHistory(Connection& db) {
    std::string customers = "insert into klantlijst (klantnummer,achternaam,straatnaam,plaats) values ";
    for (int customer = 1; customer <= 300; ++customer)
        customers += (customer > 1 ? "," : "") + std::string("(") + std::to_string(customer) + ",'Winkel " +
                     std::to_string(customer) + "','Dorpsstraat','Utrecht')";
    db.Execute(customers);
    int order = 10000;
    for (int customer = 1; customer <= 300; ++customer)
        for (int visit = 0; visit < 12; ++visit)
            AddHistoryVisit(db, customer, "2024-02-" + std::to_string(10 + visit) + " 10:00:00", ++order,
                            {{BenchDatabase::Apn(customer), 3, 1, 0}, {BenchDatabase::Apn(customer + 1), 2, 0, 1}});
    SaveBackupSettings(kPassphrase, std::filesystem::temp_directory_path().string() + "/zivo-bench-backups");
    return true;
}

BenchDatabase& Data() {
    static BenchDatabase data(StoreSizes());
    static const bool filled = AddCustomersWithHistory(data.Direct());
    (void)filled;
    return data;
}

void Backup(benchmark::State& state) {
    Data();
    IterationTimes times;
    int minute = 0;
    for (auto _ : state) {
        SetFixedClock(LocalTime{2024, 3, 5, 19, minute++ % 60, 0});
        times.Start();
        benchmark::DoNotOptimize(MakeBackup());
        times.Stop();
    }
    times.Report(state);
}
BENCHMARK(Backup)->Unit(benchmark::kMillisecond)->Iterations(5);

void Restore(benchmark::State& state) {
    Data();
    FakePerson person;
    person.standingAnswer = Answer::Yes;
    SetFixedClock(LocalTime{2024, 3, 5, 20, 0, 0});
    const std::string path = MakeBackup();
    IterationTimes times;
    for (auto _ : state) {
        times.Start();
        RestoreBackup(path, kPassphrase);
        times.Stop();
    }
    times.Report(state);
    std::filesystem::remove_all(Settings.backupFolder);
}
BENCHMARK(Restore)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floors: the database dumped by mariadb-dump alone (with the backup's options) into a
// file, and that dump loaded back by the mariadb client alone; no archive, no encryption.
void DumpInto(const std::string& path) {
    const DatabaseAccess database = SettingsDatabase();
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) throw std::runtime_error("cannot write " + path);
    ChildLaunch launch;
    launch.argv = {"mariadb-dump",
                   "--socket=" + database.host,
                   "--user=" + database.user,
                   "--single-transaction",
                   "--skip-dump-date",
                   "--hex-blob",
                   "--no-autocommit",
                   "--",
                   database.database};
    launch.stdoutFd = file;
    ChildProcess dump(std::move(launch));
    const bool dumped = dump.Wait();
    ::close(file);
    if (!dumped) throw std::runtime_error(dump.FailureText());
}

std::string DumpPath() { return std::filesystem::temp_directory_path().string() + "/zivo-bench-dump.sql"; }

void DumpAlone(benchmark::State& state) {
    Data();
    IterationTimes times;
    for (auto _ : state) {
        times.Start();
        DumpInto(DumpPath());
        times.Stop();
    }
    times.Report(state);
}
BENCHMARK(DumpAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

void LoadDumpAlone(benchmark::State& state) {
    Data();
    DumpInto(DumpPath());
    IterationTimes times;
    for (auto _ : state) {
        times.Start();
        LoadDump(SettingsDatabase(), DumpPath());
        times.Stop();
    }
    times.Report(state);
    std::filesystem::remove(DumpPath());
}
BENCHMARK(LoadDumpAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
