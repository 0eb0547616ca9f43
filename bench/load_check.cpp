// The load check in a store of realistic size (50,000 articles in the van stock, 20,000
// order lines): one scan into the count (EAN lookup, the count written, the counted list,
// the running line and, while shown, the differences brought up to date) with 2,000
// articles counted, on each of the screen's tabs.
#include "Median.h"
#include "counting/LoadCheck.h"
#include "support/BenchData.h"
#include "support/FakePerson.h"

#include <benchmark/benchmark.h>

namespace {
BenchDatabase& Data() {
    static BenchDatabase data;
    return data;
}

std::string Gs1Code(int article) { return "010" + BenchDatabase::Ean(article) + "17"; }

// The first argument is the number of articles counted so far: the scans go round those
// articles, so the counted list keeps that length. The second is the tab shown.
void OneScan(benchmark::State& state) {
    FakePerson person;
    Connection& db = Data().Direct();
    const int counted = static_cast<int>(state.range(0));
    db.Execute("delete from laadtelling");
    db.Execute("insert into laadtelling select APN,1,now() from assortiment where APN<=" +
               std::to_string(BenchDatabase::Apn(counted)));
    TLoadCheck check;
    check.FormShow();
    check.PageControlChange(static_cast<LoadCheckTab>(state.range(1)));
    IterationTimes times;
    int article = 1;
    for (auto _ : state) {
        times.Start();
        check.scanText = Gs1Code(article);
        check.Scan();
        times.Stop();
        article = article % counted + 1;
    }
    times.Report(state);
    if (!person.events.empty()) state.SkipWithError(person.events.front().c_str());
}
BENCHMARK(OneScan)
    ->ArgNames({"counted", "tab"})
    ->Args({2000, static_cast<int>(LoadCheckTab::Counted)})
    ->Args({2000, static_cast<int>(LoadCheckTab::Differences)})
    ->Args({2000, static_cast<int>(LoadCheckTab::Unknown)})
    ->Args({2000, static_cast<int>(LoadCheckTab::Sign)})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
