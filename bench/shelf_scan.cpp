// One shelf-check scan in a store of realistic size (50,000 articles, 20,000 order lines):
// the EAN lookup, the line written into the return order and both grids reloaded. Then
// the same scan typed into the screen key by key as the scanner does, with the program's
// key watcher (which tells the scanner's bursts from typing) on and off.
#include "Median.h"
#include "context/Selection.h"
#include "support/BenchData.h"
#include "support/FakePerson.h"
#include "ui/QtPerson.h"
#include "visit/CustomerSelection.h"
#include "visit/FrmSchapcontrole.h"
#include "visit/ShelfCheck.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {
constexpr int kLinesPerReturnOrder = 20;

// The visited customer has a destroy and a restock order of 20 lines each (articles 1..20).
TShelfCheck& Shelf() {
    static BenchDatabase data;
    static FakePerson person;
    static TShelfCheck shelf;
    static bool prepared = [] {
        data.Direct().Execute("insert into klantlijst (klantnummer,achternaam,plaats) values(5000,'Bench','Utrecht')");
        SearchCustomers("Bench");
        SelectCustomer();
        for (const char* kind : {"destroy", "restock"}) {
            const std::string order = data.Direct()
                                          .Query(
                                              "select bestelnummer from bestelling where klantnummer=5000 and "
                                              "levorderref='" +
                                              std::string(kind) + "'")
                                          .Text(0, 0)
                                          .data();
            for (int n = 1; n <= kLinesPerReturnOrder; ++n)
                data.Direct().Execute("insert into bestelregels values(" + order + "," + std::to_string(n) + "," +
                                      std::to_string(BenchDatabase::Apn(n)) + ",1)");
        }
        shelf.FormShow();
        return true;
    }();
    (void)prepared;
    return shelf;
}

// Scans an article that is on the order already: its line is raised.
void ScanRaisesALine(benchmark::State& state, ShelfSide side) {
    TShelfCheck& shelf = Shelf();
    IterationTimes times;
    int n = 1;
    for (auto _ : state) {
        times.Start();
        (side == ShelfSide::Restock ? shelf.scanRestock : shelf.scanReturnAndDestroy) = BenchDatabase::Ean(n);
        side == ShelfSide::Restock ? shelf.ScanRestock() : shelf.ScanReturnAndDestroy();
        times.Stop();
        n = n % kLinesPerReturnOrder + 1;
    }
    times.Report(state);
}
void ScanRestockRaisesALine(benchmark::State& state) { ScanRaisesALine(state, ShelfSide::Restock); }
void ScanDestroyRaisesALine(benchmark::State& state) { ScanRaisesALine(state, ShelfSide::ReturnAndDestroy); }
BENCHMARK(ScanRestockRaisesALine)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(ScanDestroyRaisesALine)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Scans an article that is not on the order: a new line with the next number. The line
// is taken away again outside the measured time, so the order keeps its size.
void ScanRestockMakesALine(benchmark::State& state) {
    TShelfCheck& shelf = Shelf();
    TDMsales& dm = *DMsales;
    const std::string order = dm.cdsDBsBestel.AsString("bestelnummer");
    IterationTimes times;
    int n = 1000;
    for (auto _ : state) {
        times.Start();
        shelf.scanRestock = BenchDatabase::Ean(n);
        shelf.ScanRestock();
        times.Stop();
        state.PauseTiming();
        dm.DBsales.Execute("delete from bestelregels where bestelnummer=" + order + " and linenummer>" +
                           std::to_string(kLinesPerReturnOrder));
        state.ResumeTiming();
        n = n >= 40000 ? 1000 : n + 1;
    }
    times.Report(state);
}
BENCHMARK(ScanRestockMakesALine)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void SendKey(QWidget* field, uint64_t time, int key, const QString& text) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        event.setTimestamp(time);
        QApplication::sendEvent(field, &event);
    }
}

// The screen lives in main's QApplication and goes before it: a QApplication left to the
// static destructors at exit outlives Qt's own thread storage and crashes.
std::unique_ptr<TFormSchapcontrole> form;

// Types the code key by key and Enter into the field, timed.
void TypeScan(QWidget* field, uint64_t& time, const std::string& code, IterationTimes& times) {
    times.Start();
    for (const char c : code) SendKey(field, time += 4, c, QString(QChar(c)));
    SendKey(field, time += 4, Qt::Key_Return, "\r");
    times.Stop();
    time += 500;
}

// Range 0: the key watcher off; 1: on, as in the program.
void ScanRestockKeyByKey(benchmark::State& state) {
    Shelf();
    if (!form) form = std::make_unique<TFormSchapcontrole>();
    form->show();
    std::optional<QtPerson> watcher;
    if (state.range(0)) watcher.emplace();
    QLineEdit* field = form->findChild<QLineEdit*>("EditScanRestock");
    field->setFocus();
    IterationTimes times;
    uint64_t time = 1000;
    int n = 1;
    for (auto _ : state) {
        TypeScan(field, time, BenchDatabase::Ean(n), times);
        n = n % kLinesPerReturnOrder + 1;
    }
    times.Report(state);
}
BENCHMARK(ScanRestockKeyByKey)
    ->ArgName("watcher")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// The floor of a scan typed into a screen: the same keys into the line edit of a bare Qt
// window whose Enter does nothing.
void ScanKeyByKeyIntoABareWindow(benchmark::State& state) {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    window.show();
    field->setFocus();
    IterationTimes times;
    uint64_t time = 1000;
    int n = 1;
    for (auto _ : state) {
        TypeScan(field, time, BenchDatabase::Ean(n), times);
        field->clear();
        n = n % kLinesPerReturnOrder + 1;
    }
    times.Report(state);
}
BENCHMARK(ScanKeyByKeyIntoABareWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    form.reset();
    return 0;
}
