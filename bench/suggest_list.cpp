// "Voorstel" for a customer with 12 visits of 500 articles each in a store of 50,000
// articles: the history read, the suggestions worked out, the articles and the van stock
// checked, the lines added and the screen's lists refreshed (beside the history read bare
// and the same lines written). And the "why" of one line: its history read and its chart
// drawn. "OK" for one article is measured beside them: it refreshes the same lists.
// Opening the screen's lists is measured beside the same rows read bare.
#include "context/OrderList.h"
#include "context/Selection.h"
#include "support/BenchData.h"
#include "support/FakePerson.h"
#include "support/HistoryRows.h"
#include "ui/BarChart.h"
#include "visit/Replenishment.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
constexpr int kCustomer = 9001;
constexpr int kFirstOrder = 200001;
constexpr int kArticlesPerVisit = 500;

// Most articles come every visit; a tenth change from visit to visit.
int ArticleOfVisit(int visit, int i) {
    const int n = i < 450 ? i * 97 : (i * 97 + visit * 1013);
    return BenchDatabase::Apn(n % 50000 + 1);
}

BenchDatabase& Data() {
    static BenchDatabase data;
    static bool prepared = [] {
        Connection& db = data.Direct();
        for (int visit = 1; visit <= 12; ++visit) {
            std::vector<HistoryArticle> articles;
            for (int i = 0; i < kArticlesPerVisit; ++i)
                articles.push_back(
                    {ArticleOfVisit(visit, i), 6 + (i + visit) % 7, (i + visit) % 3, i % 5 == 0 ? 1 : 0});
            char moment[20];
            std::snprintf(moment, sizeof moment, "2024-%02d-10 10:00:00", visit);
            AddHistoryVisit(db, kCustomer, moment, 100000 + visit, articles);
        }
        db.Execute("insert into klantlijst (klantnummer,achternaam,plaats) values(9001,'Jansen','Utrecht')");
        static const char* kinds[] = {"destroy", "restock", "backorder", "aanvul"};
        for (int k = 0; k < 4; ++k)
            db.Execute("insert into bestelling values(" + std::to_string(kFirstOrder + k) + ",9001,now(),0,null,'" +
                       kinds[k] + "',null)");
        // Today's shelf check took a few back.
        for (int i = 0; i < 40; ++i)
            db.Execute("insert into bestelregels values(" + std::to_string(kFirstOrder) + "," + std::to_string(i + 1) +
                       "," + std::to_string(ArticleOfVisit(12, i * 11)) + ",2)");
        SelectedCustomer = kCustomer;
        ReopenOrderList(SelectedCustomerOpenOrdersCondition());
        return true;
    }();
    (void)prepared;
    return data;
}

void SuggestForTwelveVisitsOf500Articles(benchmark::State& state) {
    BenchDatabase& data = Data();
    FakePerson person;
    person.standingAnswer = Answer::Yes;
    TReplenishment screen;
    screen.FormShow();
    for (auto _ : state) {
        state.PauseTiming();
        data.Direct().Execute("delete from bestelregels where bestelnummer=" + std::to_string(kFirstOrder + 2));
        state.ResumeTiming();
        screen.SuggestList();
    }
    const std::string lines = std::to_string(data.Dm().cdsDBsBestelitems.RecordCount());
    if (data.Dm().cdsDBsBestelitems.RecordCount() < 400) state.SkipWithError(("only " + lines + " lines").c_str());
    state.counters["lines"] = data.Dm().cdsDBsBestelitems.RecordCount();
}
BENCHMARK(SuggestForTwelveVisitsOf500Articles)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The floor of "Voorstel": what it cannot do without. The customer's history read in one
// bare select, and as many lines as "Voorstel" adds written with one insert.
void HistoryReadAndLinesWritten(benchmark::State& state) {
    BenchDatabase& data = Data();
    FakePerson person;
    person.standingAnswer = Answer::Yes;
    const std::string order = std::to_string(kFirstOrder + 2);
    data.Direct().Execute("delete from bestelregels where bestelnummer=" + order);
    TReplenishment screen;
    screen.FormShow();
    screen.SuggestList();
    const RowData suggested = data.Direct().Query("select APN,aantal from bestelregels where bestelnummer=" + order);
    std::string values;
    for (size_t row = 0; row < suggested.RowCount(); ++row)
        values += std::string(row ? "," : "") + "(" + order + "," + std::to_string(row + 1) + "," +
                  std::string(suggested.Text(row, 0)) + "," + std::string(suggested.Text(row, 1)) + ")";
    Connection& db = data.Dm().DBsales;
    for (auto _ : state) {
        state.PauseTiming();
        data.Direct().Execute("delete from bestelregels where bestelnummer=" + order);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            db.Query("select datum,APN,aanvul,destroy,restock from bezoekartikel where klantnummer=" +
                     std::to_string(kCustomer))
                .RowCount());
        Transaction unit(db);
        db.Execute("insert into bestelregels values" + values);
        unit.Commit();
    }
    state.counters["lines"] = static_cast<double>(suggested.RowCount());
}
BENCHMARK(HistoryReadAndLinesWritten)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// For comparison: "OK" for one article typed by hand, which refreshes the same lists.
void AddOneArticleByHand(benchmark::State& state) {
    BenchDatabase& data = Data();
    FakePerson person;
    TReplenishment screen;
    screen.FormShow();
    for (auto _ : state) {
        state.PauseTiming();
        data.Direct().Execute("delete from bestelregels where bestelnummer=" + std::to_string(kFirstOrder + 2));
        screen.FormShow();
        state.ResumeTiming();
        screen.AddToReplenishmentList();
    }
    if (data.Dm().cdsDBsBestelitems.RecordCount() != 1) state.SkipWithError("the article was not added");
}
// Each press needs the screen opened again outside the timing: a fixed number of presses.
BENCHMARK(AddOneArticleByHand)->Unit(benchmark::kMillisecond)->Iterations(20);

// Opening the screen in that store: the categories, the first category's subcategories and
// the first subcategory's articles, each leaving out what is on the customer's list.
void OpenTheArticleLists(benchmark::State& state) {
    BenchDatabase& data = Data();
    FakePerson person;
    TReplenishment screen;
    for (auto _ : state) screen.FormShow();
    if (data.Dm().cdsDBsAPNinfo.IsEmpty()) state.SkipWithError("no articles listed");
}
BENCHMARK(OpenTheArticleLists)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Its floor: the rows of the same three lists read in bare selects, nothing left out.
void ArticleListsReadBare(benchmark::State& state) {
    Connection& db = Data().Dm().DBsales;
    for (auto _ : state) {
        const RowData categories = db.Query("select distinct cat from assortiment order by cat");
        const SqlValue category = SqlValue::Str(std::string(categories.Text(0, 0)));
        const RowData subcategories =
            db.Query("select distinct subcat from assortiment where cat=:cat order by subcat", {category});
        const RowData articles = db.Query(
            "select APN,omschrijving,vendorpartnr,EAN,merk,cat,subcat from assortiment where cat=:cat and "
            "subcat=:subcat",
            {category, SqlValue::Str(std::string(subcategories.Text(0, 0)))});
        if (articles.RowCount() == 0) state.SkipWithError("no articles read");
    }
}
BENCHMARK(ArticleListsReadBare)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

// Each iteration shows another line: its history is read and its chart drawn.
void WhyOfOneLine(benchmark::State& state) {
    BenchDatabase& data = Data();
    FakePerson person;
    TReplenishment screen;
    screen.FormShow();
    if (data.Dm().cdsDBsBestelitems.IsEmpty()) screen.SuggestList();
    RowList& lines = data.Dm().cdsDBsBestelitems;
    BarChart chart;
    chart.resize(650, 128);
    QImage image(chart.size(), QImage::Format_ARGB32);
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lines.MoveTo(row++ % lines.RecordCount());
        state.ResumeTiming();
        screen.FollowListLine();
        const ArticleFigures& figures = screen.lineHistory->figures;
        std::vector<QString> dates;
        for (const LocalTime& date : figures.dates) dates.push_back(QString::number(date.day));
        chart.SetBars(std::move(dates),
                      {{"geleverd", Qt::blue, figures.delivered}, {"terug", Qt::red, figures.takenBack}});
        chart.render(&image);
    }
    if (screen.lineSum.empty()) state.SkipWithError("no sum");
}
BENCHMARK(WhyOfOneLine)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
