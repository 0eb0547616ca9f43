// Opening "Route vandaag" with 300 customers and 12 visits of history each, one a week on
// the day's weekday, a third of them visited this morning and the representative's order
// kept: the route read, ordered and laid out for the grid; beside the same rows read bare.
#include "base/Clock.h"
#include "route/Route.h"
#include "support/BenchData.h"
#include "support/FakePerson.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
constexpr int kCustomers = 300;
constexpr int kFirstCustomer = 5001;
constexpr int kArticlesPerVisit = 10;
const LocalTime kToday{2024, 3, 6, 12, 0, 0};  // a Wednesday

// Runs the insert of the rows in statements of at most 1000 rows.
void InsertRows(Connection& db, const std::string& insert, const std::vector<std::string>& rows) {
    for (size_t first = 0; first < rows.size(); first += 1000) {
        std::string values;
        for (size_t i = first; i < rows.size() && i < first + 1000; ++i)
            values += (values.empty() ? "" : ",") + rows[i];
        db.Execute(insert + values);
    }
}

BenchDatabase& Data() {
    static BenchDatabase data(BenchSizes{2000, 2000, 0, 1});
    static bool prepared = [] {
        Connection& db = data.Direct();
        std::vector<std::string> customers, orders, articles;
        int order = 100000;
        const auto visit = [&](int customer, const LocalTime& moment) {
            const std::string key = std::to_string(customer) + ",'" + FormatDatabaseDateTime(moment) + "'";
            orders.push_back("(" + key + "," + std::to_string(++order) + ",'aanvul')");
            for (int a = 0; a < kArticlesPerVisit; ++a)
                articles.push_back("(" + key + "," + std::to_string(BenchDatabase::Apn((customer * 7 + a) % 2000 + 1)) +
                                   ",3,1,0)");
        };
        std::vector<int> order_of_day;
        for (int c = 0; c < kCustomers; ++c) {
            const int customer = kFirstCustomer + c;
            customers.push_back("(" + std::to_string(customer) + ",'Winkel " + std::to_string(c) + "','Plaats " +
                                std::to_string(c % 40) + "')");
            const LocalTime at{2024, 3, 6, 8 + c / 60, c % 60, 0};
            for (int week = 1; week <= 12; ++week) visit(customer, AddDays(at, -7 * week));
            if (c % 3 == 0) visit(customer, at);
            order_of_day.push_back(kFirstCustomer + kCustomers - 1 - c);
        }
        InsertRows(db, "insert into klantlijst (klantnummer,achternaam,plaats) values", customers);
        InsertRows(db, "insert into bezoekbestelling values", orders);
        InsertRows(db, "insert into bezoekartikel values", articles);
        SetFixedClock(kToday);
        KeepRouteOrder(kToday, order_of_day);
        return true;
    }();
    (void)prepared;
    return data;
}

void OpenRouteOf300Shops(benchmark::State& state) {
    Data();
    FakePerson person;
    TRoute route;
    for (auto _ : state) route.FormShow();
    if (route.stops.size() != kCustomers) state.SkipWithError(("only " + std::to_string(route.stops.size())).c_str());
    state.counters["shops"] = static_cast<double>(route.stops.size());
}
BENCHMARK(OpenRouteOf300Shops)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor of the route: the rows it is made of read in plain selects, nothing worked out:
// the visits of the last four weeks, the articles of today's visits, the open orders, the
// kept order and the 300 names.
void RouteRowsReadBare(benchmark::State& state) {
    Connection& db = Data().Direct();
    const std::vector<std::string> selects = {
        "select klantnummer,datum from bezoekbestelling where datum>='2024-02-07' and datum<'2024-03-06'",
        "select klantnummer,datum,APN,aanvul,destroy,restock from bezoekartikel where datum>='2024-03-06'",
        "select distinct klantnummer from bestelling where status=0",
        "select klantnummer,positie from routevolgorde where weekdag=3",
        "select klantnummer,achternaam,plaats from klantlijst where klantnummer>=" + std::to_string(kFirstCustomer)};
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const std::string& select : selects) rows += db.Query(select).RowCount();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(RouteRowsReadBare)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
