// The delivery note of a large visit (200 lines, signed) laid out and drawn as a PDF for an
// 80 mm roll, beside the same note drawn for A4 as the floor.
#include "backoffice/DeliveryNote.h"
#include "support/SampleDocuments.h"
#include "support/qt/Scribble.h"
#include "ui/DocumentPdf.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {
void DrawNote(benchmark::State& state, const Paper& paper) {
    const Document note = DeliveryNoteDocument(SampleNote(200), "P. de Vries");
    const QImage signature = Scribble();
    for (auto _ : state) benchmark::DoNotOptimize(DocumentPdf(note, signature, paper));
}

void RollPdfOf200Lines(benchmark::State& state) { DrawNote(state, Paper::Roll(80)); }
void A4PdfOf200Lines(benchmark::State& state) { DrawNote(state, Paper::A4()); }
BENCHMARK(RollPdfOf200Lines)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(A4PdfOf200Lines)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);  // fonts for the PDF
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
