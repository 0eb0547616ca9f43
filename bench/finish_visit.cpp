// "Klaar" at the end of a large visit: four open orders of 200 lines each, in a store of
// realistic size, finished with the backup, both order files per order, the day log and
// the visit in the history (the customer's twelve visits kept).
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "context/Selection.h"
#include "context/Settings.h"
#include "exchange/FinishOrders.h"
#include "support/BenchData.h"
#include "support/FakePerson.h"
#include "visit/VisitHistory.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {
constexpr int kFirstOrder = 100001;
constexpr int kLinesPerOrder = 200;
constexpr int kCustomer = 325;

BenchDatabase& Data() {
    static BenchDatabase data;
    static bool prepared = [] {
        data.Direct().Execute("update bestelling set status=1,uploaddatum=now()");  // earlier visits, all sent
        data.Direct().Execute("insert into klantlijst (klantnummer,achternaam,plaats) values(325,'Jansen','Utrecht')");
        FillVisitHistoryOnce();  // the history as it stands after the earlier visits
        return true;
    }();
    (void)prepared;
    return data;
}

// Each visit's orders get numbers of their own, as in the store, so that the history never
// sees the same order finished twice.
void AddVisit(Connection& db) {
    static int visits = 0;
    ++visits;
    static const char* kinds[] = {"destroy", "restock", "backorder", "aanvul"};
    db.Execute("delete from bestelregels where bestelnummer>=" + std::to_string(kFirstOrder));
    db.Execute("delete from bestelserienrs where bestelnummer>=" + std::to_string(kFirstOrder));
    db.Execute("delete from bestelling where bestelnummer>=" + std::to_string(kFirstOrder));
    std::string orders = "insert into bestelling values";
    std::string lines = "insert into bestelregels values";
    std::string codes = "insert into bestelserienrs values";
    for (int k = 0; k < 4; ++k) {
        const std::string order = std::to_string(kFirstOrder + visits * 4 + k);
        orders += std::string(k ? "," : "") + "(" + order + "," + std::to_string(kCustomer) + ",now(),0,null,'" +
                  kinds[k] + "',null)";
        for (int line = 1; line <= kLinesPerOrder; ++line) {
            const std::string key = order + "," + std::to_string(line) + "," +
                                    std::to_string(BenchDatabase::Apn((k * kLinesPerOrder + line) * 37 % 50000 + 1));
            lines += std::string(k || line > 1 ? "," : "") + "(" + key + "," + std::to_string(line % 9 + 1) + ")";
            if (kinds[k] == std::string("aanvul"))
                codes += std::string(line > 1 ? "," : "") + "(" + key + ",'L" + std::to_string(line) + "')";
        }
    }
    db.Execute(orders);
    db.Execute(lines);
    db.Execute(codes);
}

void FinishVisitOfFourLargeOrders(benchmark::State& state) {
    BenchDatabase& data = Data();
    FakePerson person;
    for (auto _ : state) {
        state.PauseTiming();
        AddVisit(data.Direct());
        SelectedCustomer = kCustomer;
        person.Answers({Answer::Yes, Answer::Yes});  // finish, and send the backorder on
        state.ResumeTiming();

        FinishCustomerOrders();
    }
    if (data.Direct().Query("select bestelnummer from bestelling where status=0").RowCount() != 0)
        state.SkipWithError("the visit was not finished");
}
BENCHMARK(FinishVisitOfFourLargeOrders)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor of "Klaar": what it cannot do without. The same files (the backup, then the text
// record and the XML order file of each order) written with the same bytes, each flushed
// and renamed into place, their folders flushed once, and one transaction that marks the
// same four orders of 200 lines finished.
void FourOrdersFilesAndOneTransaction(benchmark::State& state) {
    BenchDatabase& data = Data();
    FakePerson person;
    const auto orderFiles = [] {
        std::vector<std::filesystem::path> found;
        for (const std::string& folder : {TodayFolder(), BestelFolder()})
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.is_regular_file() && entry.path().filename() != "LogVandaag.txt")
                    found.push_back(entry.path());
        return found;
    };
    for (const auto& path : orderFiles()) std::filesystem::remove(path);
    AddVisit(data.Direct());
    SelectedCustomer = kCustomer;
    person.Answers({Answer::Yes, Answer::Yes});
    FinishCustomerOrders();
    std::vector<std::pair<std::string, std::string>> files;  // path and bytes, as "Klaar" left them
    for (const auto& path : orderFiles()) files.emplace_back(path.string(), ReadFileBytes(path.string()));
    const std::string orders = "bestelnummer>=" + std::to_string(kFirstOrder);
    for (auto _ : state) {
        state.PauseTiming();
        data.Direct().Execute("update bestelling set status=0 where " + orders);
        state.ResumeTiming();
        {
            FolderFlushes flushes;
            for (const auto& [path, bytes] : files) WriteFileBytes(path, bytes, path.ends_with(".xml"));
            flushes.Flush();
        }
        Transaction unit(data.Dm().DBsales);
        data.Dm().DBsales.Execute("update bestelling set status=1,datum=now() where status=0 and " + orders);
        unit.Commit();
    }
    state.counters["files"] = static_cast<double>(files.size());
    if (files.size() != 9) state.SkipWithError("Klaar did not leave a backup and eight order files");
}
BENCHMARK(FourOrdersFilesAndOneTransaction)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
