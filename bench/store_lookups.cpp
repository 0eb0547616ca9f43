// The store's hot paths on a large database: opening the whole article list (beside the
// same rows read bare), one EAN lookup, one highest-line-number read and one
// available-stock query.
#include "Median.h"
#include "support/BenchData.h"

#include <benchmark/benchmark.h>

namespace {
// Made on the first call and shared by every benchmark in this file, so building the store stays
// out of all measured loops.
BenchDatabase& Data() {
    static BenchDatabase data;
    return data;
}

void OpenWholeArticleList(benchmark::State& state) {
    TDMsales& dm = Data().Dm();
    dm.DBsAPNinfo.SetLine(7, "where APN>0");
    for (auto _ : state) {
        dm.ReopenAPNinfo();
        benchmark::DoNotOptimize(dm.cdsDBsAPNinfo.RecordCount());
    }
    // Reports the row count left by the last reopen.
    state.counters["rows"] = dm.cdsDBsAPNinfo.RecordCount();
}
BENCHMARK(OpenWholeArticleList)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Its floor: the same 50,000 articles with the same columns read in one bare select, in the
// order they are stored, without their stock.
void ReadTheArticlesBare(benchmark::State& state) {
    Connection& db = Data().Dm().DBsales;
    size_t rows = 0;
    // Only the last iteration's count survives to be reported.
    for (auto _ : state)
        rows = db.Query("select APN,omschrijving,vendorpartnr,EAN,merk,cat,subcat from assortiment").RowCount();
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(ReadTheArticlesBare)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

void EanLookup(benchmark::State& state) {
    TDMsales& dm = Data().Dm();
    IterationTimes times;
    int n = 1;
    for (auto _ : state) {
        // The whole lookup is timed: closing, swapping the condition, binding the EAN and opening
        // again.
        times.Start();
        dm.CloseAPNinfo();
        dm.DBsAPNinfo.SetLine(7, "where EAN=:ean");
        dm.DBsAPNinfo.SetParam("ean", SqlValue::Str(BenchDatabase::Ean(n)));
        dm.OpenAPNinfo();
        times.Stop();
        // An EAN with no article makes the run an error rather than a fast, empty lookup.
        if (dm.cdsDBsAPNinfo.RecordCount() != 1) state.SkipWithError("lookup found no article");
        // Steps through articles 1..50000 in jumps of 998, wrapping around: from 1 to 999, then to
        // 1997.
        n = (n + 997) % 50000 + 1;
    }
    times.Report(state);
}
BENCHMARK(EanLookup)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

void HighestLineNumber(benchmark::State& state) {
    TDMsales& dm = Data().Dm();
    int order = 1;
    for (auto _ : state) {
        dm.ResetQueryMax();
        dm.DBsQueryMax.Add("select max(linenummer) as 'max' from bestelregels where bestelnummer=" +
                           std::to_string(order));
        benchmark::DoNotOptimize(dm.ReadQueryMax());
        // Cycles the order numbers 1..2000: 2000 % 2000 + 1 gives 1 again.
        order = order % 2000 + 1;
    }
}
BENCHMARK(HighestLineNumber)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

void AvailableStock(benchmark::State& state) {
    TDMsales& dm = Data().Dm();
    int n = 1;
    for (auto _ : state) {
        dm.SQLCalc.Close();
        dm.SQLCalc.Clear();
        // The available stock is built from four pieces: stock from voorraad, minus the quantities
        // on aanvul orders, plus those on restock orders, converted to signed.
        dm.SQLCalc.Add("select convert( (select ifnull(aantal,0) from voorraad where apn=assortiment.APN) - ");
        dm.SQLCalc.Add(
            "(select ifnull(sum(aantal),0) from bestelregels where apn=assortiment.APN and bestelnummer "
            "in (select bestelnummer from bestelling where levorderref='aanvul')) + ");
        dm.SQLCalc.Add(
            "(select ifnull(sum(aantal),0) from bestelregels where apn=assortiment.APN and bestelnummer "
            "in (select bestelnummer from bestelling where levorderref='restock')) ");
        // The article is chosen the same way as in EanLookup, but in jumps of 1010: from 1 to
        // 1011.
        dm.SQLCalc.Add(",signed) as 'clc' from assortiment where apn=" + std::to_string(BenchDatabase::Apn(n)));
        dm.SQLCalc.Open();
        benchmark::DoNotOptimize(dm.SQLCalc.TakeResult().RowCount());
        dm.SQLCalc.Close();
        n = (n + 1009) % 50000 + 1;
    }
}
BENCHMARK(AvailableStock)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
