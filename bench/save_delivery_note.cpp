// Saving the delivery note of a large visit: 200 lines over the four kinds (the delivered
// ones with a batch code), in a store of realistic size, read from the store, signed and
// written as a PDF into the day folder (beside the same lines read and the same bytes
// written); and queueing that signed note by mail, as "E-mail" does on the screen's thread.
#include "backoffice/DeliveryNote.h"
#include "backoffice/DeliveryNoteMail.h"
#include "base/TextFile.h"
#include "context/Settings.h"
#include "support/BenchData.h"
#include "ui/DocumentPdf.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {
constexpr int kFirstOrder = 100001;
constexpr int kCustomer = 325;

void AddVisitOf200Lines(Connection& db) {
    static const char* kinds[] = {"aanvul", "restock", "destroy", "backorder"};
    constexpr int linesPerKind[] = {80, 40, 40, 40};
    db.Execute("update bestelling set status=1,uploaddatum=now()");  // earlier visits, all sent
    db.Execute(
        "insert into klantlijst (klantnummer,achternaam,straatnaam,huisnummer,plaats) "
        "values(325,'Jansen','Dorpsstraat','12','Utrecht')");
    std::string orders = "insert into bestelling values";
    std::string lines = "insert into bestelregels values";
    std::string codes = "insert into bestelserienrs values";
    for (int k = 0; k < 4; ++k) {
        const std::string order = std::to_string(kFirstOrder + k);
        orders += std::string(k ? "," : "") + "(" + order + "," + std::to_string(kCustomer) + ",now(),1,null,'" +
                  kinds[k] + "',null)";
        for (int line = 1; line <= linesPerKind[k]; ++line) {
            const std::string key = order + "," + std::to_string(line) + "," +
                                    std::to_string(BenchDatabase::Apn((k * 97 + line) * 37 % 50000 + 1));
            lines += std::string(k || line > 1 ? "," : "") + "(" + key + "," + std::to_string(line % 9 + 1) + ")";
            if (k == 0) codes += std::string(line > 1 ? "," : "") + "(" + key + ",'L" + std::to_string(line) + "')";
        }
    }
    db.Execute(orders);
    db.Execute(lines);
    db.Execute(codes);
}

QImage Signature() {
    QImage image(1230, 570, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 9));
    for (int x = 0; x < 1200; x += 40) painter.drawLine(x, 500 - x / 3, x + 40, 100 + x / 4);
    return image;
}

// The store of realistic size with the visit, made once for both benchmarks.
void PrepareVisitOf200Lines() {
    static BenchDatabase data;
    static const bool prepared = (AddVisitOf200Lines(data.Direct()), true);
    (void)prepared;
}

void SaveDeliveryNoteOf200Lines(benchmark::State& state) {
    PrepareVisitOf200Lines();
    const std::optional<Visit> visit = LastFinishedVisit(kCustomer);
    const QImage signature = Signature();
    for (auto _ : state) {
        const DeliveryNote note = LoadDeliveryNote(*visit);
        SaveDocumentPdf(DeliveryNotePath(note), DeliveryNoteDocument(note, "P. de Vries"), signature);
    }
    const DeliveryNote note = LoadDeliveryNote(*visit);
    int lines = 0;
    for (const DeliverySection& section : note.sections) lines += int(section.lines.size());
    if (lines != 200) state.SkipWithError("the note does not have 200 lines");
}
BENCHMARK(SaveDeliveryNoteOf200Lines)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor of saving the note: what it cannot do without. The visit's 200 lines read in one
// bare select, and the same PDF bytes written, flushed and renamed into place.
void SameLinesReadAndPdfBytesWritten(benchmark::State& state) {
    PrepareVisitOf200Lines();
    const DeliveryNote note = LoadDeliveryNote(*LastFinishedVisit(kCustomer));
    const std::string path = DeliveryNotePath(note);
    ForceDirectories(path.substr(0, path.rfind('/')));
    const QByteArray pdf = DocumentPdf(DeliveryNoteDocument(note, "P. de Vries"), Signature());
    Connection& db = DMsales->DBsales;
    for (auto _ : state) {
        const RowData lines = db.Query("select aantal,APN from bestelregels where aantal<>0 and bestelnummer between " +
                                       std::to_string(kFirstOrder) + " and " + std::to_string(kFirstOrder + 3));
        if (lines.RowCount() != 200) state.SkipWithError("the visit does not have 200 lines");
        SaveFileAtomically(path, pdf);
    }
}
BENCHMARK(SameLinesReadAndPdfBytesWritten)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// The mail composed around the saved PDF, its message file written to disk and its row in
// the store: all that happens on the screen's thread; the sending runs beside it.
void QueueDeliveryNoteMailOf200Lines(benchmark::State& state) {
    PrepareVisitOf200Lines();
    Settings.companyName = "Groothandel Zivo";
    Settings.mailSender = "bus07@zivo-groothandel.nl";
    const DeliveryNote note = LoadDeliveryNote(*LastFinishedVisit(kCustomer));
    const std::string path = DeliveryNotePath(note);
    ForceDirectories(path.substr(0, path.rfind('/')));
    SaveDocumentPdf(path, DeliveryNoteDocument(note, "P. de Vries"), Signature());
    for (auto _ : state) QueueMail(DeliveryNoteMail(note, path, "inkoop@jansen-utrecht.nl"));
}
BENCHMARK(QueueDeliveryNoteMailOf200Lines)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);  // fonts for the PDF
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
