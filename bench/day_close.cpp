// The day close in a store of realistic size (50,000 articles in the van stock, 20,000
// order lines): the differences between the count and what the van should hold, and one
// scan into the count (EAN lookup, the count written, the counted list and its summary
// brought up to date), with the counted list or the differences shown. The differences
// beside the same rows read bare.
#include "Median.h"
#include "counting/DayClose.h"
#include "counting/VanCount.h"
#include "support/BenchData.h"
#include "support/FakePerson.h"

#include <benchmark/benchmark.h>

namespace {
BenchDatabase& Data() {
    static BenchDatabase data;
    return data;
}

std::string Gs1Code(int article) { return "010" + BenchDatabase::Ean(article) + "17"; }

// The argument: 1 when every article with stock was counted at its van stock (the order
// lines then make the differences), 0 when nothing was counted (every article with
// stock differs).
void Differences(benchmark::State& state) {
    Connection& db = Data().Direct();
    db.Execute("delete from dagtelling");
    if (state.range(0) == 1) db.Execute("insert into dagtelling select APN,aantal,now() from voorraad where aantal>0");
    size_t lines = 0;
    for (auto _ : state) lines = VanDifferences(kDayCloseCount.table).lines.size();
    state.counters["differences"] = static_cast<double>(lines);
}
BENCHMARK(Differences)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void ExpectedStock(benchmark::State& state) {
    Data();
    for (auto _ : state) benchmark::DoNotOptimize(ExpectedVanStock().size());
}
BENCHMARK(ExpectedStock)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// The floor of the differences: the rows they are made of read in plain selects, nothing
// worked out: the van stock, the count and the open orders' lines.
void DayCloseRowsReadBare(benchmark::State& state) {
    Connection& db = Data().Direct();
    db.Execute("delete from dagtelling");
    size_t rows = 0;
    for (auto _ : state) {
        rows = db.Query("select APN,aantal from voorraad").RowCount() +
               db.Query("select APN,aantal from dagtelling").RowCount() +
               db.Query(
                     "select r.APN,r.aantal from bestelregels r join bestelling b on b.bestelnummer=r.bestelnummer"
                     " where b.status=0")
                   .RowCount();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(DayCloseRowsReadBare)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// The first argument is the number of articles counted so far: the scans go round those
// articles, so the counted list keeps that length. The second is the tab shown: 0 the
// counted list, 1 the differences, which follow every scan.
void OneScan(benchmark::State& state) {
    FakePerson person;
    Connection& db = Data().Direct();
    const int counted = static_cast<int>(state.range(0));
    db.Execute("delete from dagtelling");
    db.Execute("insert into dagtelling select APN,1,now() from assortiment where APN<=" +
               std::to_string(BenchDatabase::Apn(counted)));
    TDayClose screen;
    screen.FormShow();
    if (state.range(1) == 1) screen.PageControlChange(DayCloseTab::Differences);
    IterationTimes times;
    int article = 1;
    for (auto _ : state) {
        times.Start();
        screen.scanText = Gs1Code(article);
        screen.Scan();
        times.Stop();
        article = article % counted + 1;
    }
    times.Report(state);
    if (!person.events.empty()) state.SkipWithError(person.events.front().c_str());
}
BENCHMARK(OneScan)
    ->ArgNames({"counted", "differences"})
    ->Args({200, 0})
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({2000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
