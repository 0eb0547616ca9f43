// The order upload end to end: 100 waiting order files of 50 lines each posted over
// HTTPS to the local web shop peer, each recorded, filed away and its answer checked.
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "context/Settings.h"
#include "exchange/OrderUpload.h"
#include "net/WebClient.h"
#include "support/BenchData.h"
#include "support/OrderFileText.h"
#include "support/WebshopPeer.h"

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {
constexpr int kOrders = 100;
constexpr int kLinesPerOrder = 50;

struct UploadBench {
    BenchDatabase data{BenchSizes{.orders = 0}};
    WebshopPeer peer{Settings.ExeFolder};

    UploadBench() {
        peer.UseInSettings();
        for (int order = 1; order <= kOrders; ++order) {
            std::string sql = "insert into bestelregels values";
            for (int line = 1; line <= kLinesPerOrder; ++line)
                sql += (line == 1 ? "(" : ",(") + std::to_string(order) + "," + std::to_string(line) + "," +
                       std::to_string(BenchDatabase::Apn(Line(order, line).apn)) + "," +
                       std::to_string(Line(order, line).quantity) + ")";
            data.Direct().Execute(sql);
            data.Direct().Execute("insert into bestelling values(" + std::to_string(order) + "," +
                                  std::to_string(order % 20 + 1) + ",now(),1,null,'aanvul',null)");
        }
    }

    static OrderFileLine Line(int order, int line) { return {(order * 131 + line * 977) % 50000 + 1, line % 9 + 1}; }

    // Every order waits again: no upload moment, its file back in bestel, the day folder empty.
    void MakeOrdersWait() {
        data.Direct().Execute("update bestelling set uploaddatum=null");
        std::filesystem::remove_all(TodayFolder());
        EnsureTodayFolder();
        for (int order = 1; order <= kOrders; ++order) {
            std::vector<OrderFileLine> lines;
            for (int line = 1; line <= kLinesPerOrder; ++line) {
                OrderFileLine l = Line(order, line);
                lines.push_back({BenchDatabase::Apn(l.apn), l.quantity});
            }
            WriteFileBytes(Settings.ExeFolder + "/bestel/" + std::to_string(order) + ".xml",
                           DeliveryOrderFileText(order % 20 + 1, lines), true);
        }
        // What this set-up left for the disk (the removed day folder's blocks among it) is
        // written now, not billed to the first flush of the upload that follows.
        ::sync();
    }

    bool AllUploadedAndMatching() {
        RowData waiting = data.Direct().Query("select count(*) from bestelling where uploaddatum is null");
        const std::string log = ReadFileBytes(DayLogPath());
        size_t matching = 0;
        for (size_t at = log.find("succesvol ge-upload"); at != std::string::npos;
             at = log.find("succesvol ge-upload", at + 1))
            ++matching;
        return waiting.Text(0, 0) == "0" && matching == kOrders;
    }
};

void UploadWaitingOrders(benchmark::State& state) {
    UploadBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.MakeOrdersWait();
        state.ResumeTiming();
        UploadOrders();
        state.PauseTiming();
        if (!bench.AllUploadedAndMatching()) state.SkipWithError("not every order was uploaded and matched");
        state.ResumeTiming();
    }
    state.counters["orders"] = kOrders;
}
BENCHMARK(UploadWaitingOrders)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor of the upload: the same 100 order files posted as they are to the same peer,
// each on a connection of its own, with nothing else around them.
void PostTheSameOrderFiles(benchmark::State& state) {
    UploadBench bench;
    bench.MakeOrdersWait();
    std::vector<std::string> bodies;
    for (int order = 1; order <= kOrders; ++order)
        bodies.push_back(ReadFileBytes(Settings.ExeFolder + "/bestel/" + std::to_string(order) + ".xml"));
    const std::string address = "https://" + Settings.Domein + "/site/api/busxml.php";
    for (auto _ : state) {
        for (const std::string& body : bodies) {
            ConfigureHttpClient(Settings.filtoken);
            WebClient& client = IdHTTP();
            client.user = Settings.filuser;
            client.contentType = "text/xml;charset=iso-8859-1";
            if (client.Post(address, body).status != 200) state.SkipWithError("the peer did not take an order");
        }
    }
    state.counters["orders"] = kOrders;
}
BENCHMARK(PostTheSameOrderFiles)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

BENCHMARK_MAIN();
