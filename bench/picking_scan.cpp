// Picking in a store of realistic size (50,000 articles, 20,000 order lines): one scan of
// a GS1-128 code with its EAN lookup and stock check, and one recorded pick. For
// comparison, the EAN lookup written as a plain numeric comparison, which no index serves.
#include "context/Selection.h"
#include "support/BenchData.h"
#include "support/FakePerson.h"
#include "visit/Picking.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kCustomer = 325;
constexpr int kToPickOrder = 100001;
constexpr int kPickedOrder = 100002;
constexpr int kToPickLines = 200;  // a large visit

// Article of to-pick line i (1-based), spread over the assortment.
int ArticleOfLine(int line) { return line * 241 % 50000 + 1; }

std::string Gs1Code(int article) { return "010" + BenchDatabase::Ean(article) + "17250101"; }

BenchDatabase& Data() {
    static BenchDatabase data;
    static bool prepared = [] {
        Connection& db = data.Direct();
        db.Execute("update bestelling set status=1,uploaddatum=now()");  // earlier visits
        db.Execute("insert into klantlijst (klantnummer,achternaam,plaats) values(325,'Jansen','Utrecht')");
        db.Execute(
            "insert into bestelling values(100001,325,now(),0,null,'backorder',null),"
            "(100002,325,now(),0,null,'aanvul',null)");
        std::string lines = "insert into bestelregels values";
        for (int line = 1; line <= kToPickLines; ++line) {
            const std::string apn = std::to_string(BenchDatabase::Apn(ArticleOfLine(line)));
            lines += std::string(line > 1 ? "," : "") + "(100001," + std::to_string(line) + "," + apn + ",1000000)";
            db.Execute("update voorraad set aantal=100000000 where apn=" + apn);
        }
        db.Execute(lines);
        return true;
    }();
    (void)prepared;
    return data;
}

// The picking screen opened for the customer, with the first lines of the to-pick order
// still to pick (the others hold 0, which the list leaves out).
TPicking& OpenedScreen(int linesToPick) {
    Data().Direct().Execute("update bestelregels set aantal=if(linenummer<=" + std::to_string(linesToPick) +
                            ",1000000,0) where bestelnummer=" + std::to_string(kToPickOrder));
    static TPicking screen;
    SelectedCustomer = kCustomer;
    TDMsales& dm = *DMsales;
    dm.CloseBestel();
    dm.DBsBestel.SetLine(7, SelectedCustomerOpenOrdersCondition());
    dm.OpenBestel();
    screen.FormShow();
    return screen;
}

void ClearPickedOrder() {
    Connection& db = Data().Direct();
    db.Execute("delete from bestelregels where bestelnummer=" + std::to_string(kPickedOrder));
    db.Execute("delete from bestelserienrs where bestelnummer=" + std::to_string(kPickedOrder));
}

void ScanWithStockCheck(benchmark::State& state) {
    FakePerson person;
    TPicking& screen = OpenedScreen(kToPickLines);
    int line = 1;
    for (auto _ : state) {
        screen.scanText = Gs1Code(ArticleOfLine(line));
        if (!screen.CheckScannedArticle(true)) state.SkipWithError("the scan was refused");
        line = line % kToPickLines + 1;
    }
    if (!person.events.empty()) state.SkipWithError(person.events.front().c_str());
}
BENCHMARK(ScanWithStockCheck)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->Repetitions(5);

// The argument is the length of the to-pick list; the picked list grows to the same
// length, as in a visit, before it is emptied again. Both lists are reloaded after a pick.
void RecordOnePick(benchmark::State& state) {
    FakePerson person;
    ClearPickedOrder();
    const int linesToPick = static_cast<int>(state.range(0));
    TPicking& screen = OpenedScreen(linesToPick);
    int line = 1;
    for (auto _ : state) {
        screen.scanText = Gs1Code(ArticleOfLine(line));
        screen.quantity = 1;
        screen.RecordPick();
        if (line == linesToPick) {
            state.PauseTiming();
            ClearPickedOrder();
            state.ResumeTiming();
        }
        line = line % linesToPick + 1;
    }
    if (!person.events.empty()) state.SkipWithError(person.events.front().c_str());
}
BENCHMARK(RecordOnePick)
    ->Arg(50)
    ->Arg(kToPickLines)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->UseRealTime()
    ->Repetitions(5);

void EanLookupComparingAsNumbers(benchmark::State& state) {
    TDMsales& dm = Data().Dm();
    int line = 1;
    for (auto _ : state) {
        dm.CloseAPNinfo();
        dm.DBsAPNinfo.ClearParams();
        dm.DBsAPNinfo.SetLine(7, "where ean=:ean");
        dm.DBsAPNinfo.SetParam("ean", SqlValue::Int(std::stoll(BenchDatabase::Ean(ArticleOfLine(line)))));
        dm.OpenAPNinfo();
        if (dm.cdsDBsAPNinfo.IsEmpty()) state.SkipWithError("lookup found no article");
        line = line % kToPickLines + 1;
    }
}
BENCHMARK(EanLookupComparingAsNumbers)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

void EanLookupByItsTexts(benchmark::State& state) {
    Data();
    int line = 1;
    for (auto _ : state) {
        if (ApnOfEan(std::stoll(BenchDatabase::Ean(ArticleOfLine(line)))) == 0)
            state.SkipWithError("lookup found no article");
        line = line % kToPickLines + 1;
    }
}
BENCHMARK(EanLookupByItsTexts)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
