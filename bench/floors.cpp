// The floors that the hot paths are measured against, on the same large database: the
// barest indexed lookup (one article by its unique APN) and an empty transaction (begin
// and commit, nothing in between).
#include "Median.h"
#include "support/BenchData.h"

#include <benchmark/benchmark.h>

namespace {
BenchDatabase& Data() {
    static BenchDatabase data;
    return data;
}

void IndexedLookup(benchmark::State& state) {
    Connection& db = Data().Dm().DBsales;
    IterationTimes times;
    int n = 1;
    for (auto _ : state) {
        times.Start();
        const RowData found =
            db.Query("select APN from assortiment where APN=" + std::to_string(BenchDatabase::Apn(n)));
        times.Stop();
        if (found.RowCount() != 1) state.SkipWithError("lookup found no article");
        n = (n + 997) % 50000 + 1;
    }
    times.Report(state);
}
BENCHMARK(IndexedLookup)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

void EmptyTransaction(benchmark::State& state) {
    Connection& db = Data().Dm().DBsales;
    IterationTimes times;
    for (auto _ : state) {
        times.Start();
        Transaction unit(db);
        unit.Commit();
        times.Stop();
    }
    times.Report(state);
}
BENCHMARK(EmptyTransaction)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
