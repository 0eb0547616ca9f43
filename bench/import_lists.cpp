// Importing 50,000 articles and 50,000 van stock lines from the downloaded files, parsing
// included, beside the same rows loaded with LOAD DATA LOCAL INFILE from ready-made
// tab-separated files: the floor that the server itself sets. Each round replaces the
// full table, as a repeated synchronisation does. Run through scripts/bench.sh.
#include "Median.h"
#include "base/TextFile.h"
#include "context/DatabaseConnect.h"
#include "context/DayLog.h"
#include "context/Settings.h"
#include "exchange/ListSync.h"
#include "exchange/VanStockSync.h"
#include "store/Schema.h"
#include "support/TestDatabase.h"

#include <mysql.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {
constexpr int kRows = 50000;

std::string ArticleLine(int apn) {
    const std::string n = std::to_string(apn);
    return n + ";Merk " + std::to_string(apn % 40) + ";VP-" + n + ";Categorie " + std::to_string(apn % 12) +
           ";Subcategorie " + std::to_string(apn % 7) + ";Omschrijving van artikel " + n +
           " met wat tekst;7;8;9;10;11;" + (apn % 25 == 0 ? "EOL" : "") + ";\"Tray; 24 x 33 cl\";14;15;87" +
           std::string(11 - n.size(), '0') + n + "\r\n";
}

std::string ArticleRowTsv(int apn) {
    const std::string n = std::to_string(apn);
    return n + "\tVP-" + n + "\tOmschrijving van artikel " + n + " met wat tekst\tMerk " + std::to_string(apn % 40) +
           "\tCategorie " + std::to_string(apn % 12) + "\tSubcategorie " + std::to_string(apn % 7) + "\t87" +
           std::string(11 - n.size(), '0') + n + "\t" + (apn % 25 == 0 ? "ob" : "00") + "\n";
}

struct MysqlCloser {
    void operator()(MYSQL* handle) const { mysql_close(handle); }
};

// The whole test server set up once: a database, the data module and the four files.
class Bench {
public:
    Bench() {
        SaveSettings(TestServerSettings(database_.Name()));
        LoadSettings();
        DMsales = &dm_;
        if (!ConnectFromSettings(dm_)) throw std::runtime_error(dm_.DBsales.LastError());
        RunCreationScript();
        CreateDayLogIfMissing();

        std::string articles =
            "APN;merk;vendorpartnr;cat;subcat;omschrijving;7;8;9;10;11;status;verpakking;14;15;EAN\r\n";
        std::string stock = "209901010000\r\n";
        std::string articlesTsv, stockTsv;
        for (int apn = 1; apn <= kRows; ++apn) {
            articles += ArticleLine(apn);
            stock += std::to_string(apn) + ";" + std::to_string(apn % 90) + "\r\n";
            articlesTsv += ArticleRowTsv(apn);
            stockTsv += std::to_string(apn) + "\t" + std::to_string(apn % 90) + "\n";
        }
        WriteFileBytes(AssortmentFilePath(), articles + '\0');
        WriteFileBytes(VanStockFilePath(), stock);
        WriteFileBytes(folder_.File("assortiment.tsv"), articlesTsv);
        WriteFileBytes(folder_.File("voorraad.tsv"), stockTsv);

        loader_.reset(mysql_init(nullptr));
        unsigned on = 1;
        mysql_options(loader_.get(), MYSQL_OPT_LOCAL_INFILE, &on);
        mysql_options(loader_.get(), MYSQL_SET_CHARSET_NAME, "latin1");
        if (!mysql_real_connect(loader_.get(), "localhost", "root", "", database_.Name().c_str(), 0,
                                TestServerSocket().c_str(), 0))
            throw std::runtime_error(mysql_error(loader_.get()));
    }
    ~Bench() { DMsales = nullptr; }

    // Deletes and loads the table from the ready-made file in one unit.
    void LoadData(const std::string& table, const std::string& file) {
        for (const std::string& sql :
             {std::string("start transaction"), "delete from " + table,
              "load data local infile '" + folder_.File(file) + "' into table " + table, std::string("commit")})
            if (mysql_query(loader_.get(), sql.c_str()) != 0) throw std::runtime_error(mysql_error(loader_.get()));
    }

    int Count(const std::string& table) {
        RowData data = dm_.DBsales.Query("select count(*) from " + table);
        return std::stoi(std::string(data.Text(0, 0)));
    }

private:
    ScratchFolder folder_;
    TestDatabase database_;
    TDMsales dm_;
    std::unique_ptr<MYSQL, MysqlCloser> loader_;
};

Bench& Shared() {
    static Bench bench;
    return bench;
}

void Check(benchmark::State& state, const std::string& table) {
    if (Shared().Count(table) != kRows) state.SkipWithError(("wrong row count in " + table).c_str());
}

// Each round timed and the table's rows counted afterwards.
template <class Round>
void Rounds(benchmark::State& state, const std::string& table, Round round) {
    Shared();
    IterationTimes times;
    for (auto _ : state) {
        times.Start();
        round();
        times.Stop();
    }
    times.Report(state);
    Check(state, table);
}

void BM_ImportAssortment(benchmark::State& state) {
    Rounds(state, "assortiment", [] { ImportAssortment(); });
}

void BM_LoadDataAssortment(benchmark::State& state) {
    Rounds(state, "assortiment", [] { Shared().LoadData("assortiment", "assortiment.tsv"); });
}

void BM_ImportVanStock(benchmark::State& state) {
    Rounds(state, "voorraad", [] { ImportVanStock(); });
}

void BM_LoadDataVanStock(benchmark::State& state) {
    Rounds(state, "voorraad", [] { Shared().LoadData("voorraad", "voorraad.tsv"); });
}
}  // namespace

// A round of the assortment takes seconds: a fixed number of them gives the median.
BENCHMARK(BM_ImportAssortment)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadDataAssortment)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportVanStock)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_LoadDataVanStock)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

BENCHMARK_MAIN();
