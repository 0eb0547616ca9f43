#include "visit/VisitHistory.h"

#include "store/SalesDM.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {
Connection& Db() { return DMsales->DBsales; }

std::string Quoted(const std::string& moment) { return "'" + moment + "'"; }

// The moments are written back into statements as the server gave them.
const std::string kMoment = "date_format(datum,'%Y-%m-%d %H:%i:%s')";

// Runs the work as one unit; inside a unit of the caller ("Klaar") it is part of that one.
template <class Work>
void AsOneUnit(Work work) {
    if (Db().InTransaction()) return work();
    Transaction unit(Db());
    work();
    unit.Commit();
}

// The visits made of the orders `b` that meet the condition: their orders, and their
// lines of the three kinds summed per article. Orders of one customer finished within the
// same second make one visit, also when two presses of "Klaar" finished them: their
// pieces add up.
void AddVisitsOf(const std::string& orders) {
    Db().Execute(
        "insert into bezoekbestelling (klantnummer,datum,bestelnummer,levorderref)"
        " select b.klantnummer,b.datum,b.bestelnummer,b.levorderref from bestelling b where " +
        orders + " on duplicate key update levorderref=values(levorderref)");
    Db().Execute(
        "insert into bezoekartikel (klantnummer,datum,APN,aanvul,destroy,restock)"
        " select * from (select b.klantnummer,b.datum,r.APN,sum(if(b.levorderref='aanvul',r.aantal,0)) as a,"
        "sum(if(b.levorderref='destroy',r.aantal,0)) as d,sum(if(b.levorderref='restock',r.aantal,0)) as f"
        " from bestelregels r join bestelling b on b.bestelnummer=r.bestelnummer"
        " where b.levorderref in ('aanvul','destroy','restock') and " +
        orders +
        " group by b.klantnummer,b.datum,r.APN having a<>0 or d<>0 or f<>0) x"
        " on duplicate key update aanvul=aanvul+values(aanvul),destroy=destroy+values(destroy),"
        "restock=restock+values(restock)");
}

// Each customer among these keeps its last kVisitsKept visits.
void LetOldVisitsGo(const std::string& customers) {
    const RowData over =
        Db().Query("select klantnummer from bezoekbestelling where " + customers +
                   " group by klantnummer having count(distinct datum)>" + std::to_string(kVisitsKept));
    for (size_t row = 0; row < over.RowCount(); ++row) {
        const std::string customer = std::to_string(over.Number(row, 0));
        const RowData kept =
            Db().Query("select distinct " + kMoment + " from bezoekbestelling where klantnummer=" + customer +
                       " order by 1 desc limit 1 offset " + std::to_string(kVisitsKept - 1));
        if (kept.RowCount() == 0) continue;
        const std::string older =
            " where klantnummer=" + customer + " and datum<" + Quoted(std::string(kept.Text(0, 0)));
        Db().Execute("delete from bezoekbestelling" + older);
        Db().Execute("delete from bezoekartikel" + older);
    }
}

// The visits whose orders meet the condition, in finishing order; their articles meet it
// too, and the article condition when one is given.
std::vector<FinishedVisit> ReadVisits(const std::string& condition, const std::string& articleCondition = "") {
    const RowData orders = Db().Query("select " + kMoment +
                                      ",klantnummer,bestelnummer,ifnull(levorderref,'') from bezoekbestelling where " +
                                      condition + " order by datum,klantnummer,bestelnummer");
    std::vector<FinishedVisit> visits;
    std::map<std::pair<std::string, int>, size_t> index;
    for (size_t row = 0; row < orders.RowCount(); ++row) {
        const std::string moment(orders.Text(row, 0));
        const int customer = orders.Number(row, 1);
        const auto [at, added] = index.try_emplace({moment, customer}, visits.size());
        if (added) visits.push_back({{customer, ParseDatabaseDateTime(moment).value_or(LocalTime{})}, {}, {}});
        visits[at->second].orders.push_back({orders.Number(row, 2), std::string(orders.Text(row, 3))});
    }
    if (visits.empty()) return visits;
    const RowData articles =
        Db().Query("select " + kMoment + ",klantnummer,APN,aanvul,destroy,restock from bezoekartikel where " +
                   condition + articleCondition + " order by APN");
    for (size_t row = 0; row < articles.RowCount(); ++row) {
        const auto at = index.find({std::string(articles.Text(row, 0)), articles.Number(row, 1)});
        if (at == index.end()) continue;
        visits[at->second].articles.push_back(
            {articles.Number(row, 2), articles.Number(row, 3), articles.Number(row, 4), articles.Number(row, 5)});
    }
    return visits;
}
}  // namespace

VisitArticle FinishedVisit::Article(int apn) const {
    const auto at = std::lower_bound(articles.begin(), articles.end(), apn,
                                     [](const VisitArticle& article, int wanted) { return article.apn < wanted; });
    return at != articles.end() && at->apn == apn ? *at : VisitArticle{apn};
}

bool VisitHistoryAvailable() { return !DMsales->missingTables.LacksAny({"bezoekbestelling", "bezoekartikel"}); }

bool FillVisitHistoryOnce() {
    if (!VisitHistoryAvailable()) return false;
    if (Db().Query("select 1 from bezoekbestelling limit 1").RowCount() > 0) return false;
    // Orders finished by "Klaar" share their moment. Orders left without lines and a
    // discarded backorder (finished and counted as uploaded in one go) were no part of it.
    AsOneUnit([] {
        AddVisitsOf(
            "b.status=1 and b.datum is not null"
            " and exists (select 1 from bestelregels x where x.bestelnummer=b.bestelnummer)"
            " and not (b.levorderref='backorder' and b.uploaddatum<=>b.datum)");
        LetOldVisitsGo("1=1");
    });
    return true;
}

bool RecordVisit(const std::vector<int>& finishedOrders) {
    if (!VisitHistoryAvailable()) return false;
    if (finishedOrders.empty()) return true;
    std::string numbers;
    for (int order : finishedOrders) numbers += (numbers.empty() ? "" : ",") + std::to_string(order);
    AsOneUnit([&] {
        // The fill of an empty history takes these orders along, as they are finished now.
        if (FillVisitHistoryOnce()) return;
        AddVisitsOf("b.bestelnummer in (" + numbers + ")");
        LetOldVisitsGo("klantnummer in (select klantnummer from bestelling where bestelnummer in (" + numbers + "))");
    });
    return true;
}

std::vector<FinishedVisit> CustomerVisits(int customer, int last, std::optional<int> apn) {
    if (!VisitHistoryAvailable()) return {};
    FillVisitHistoryOnce();
    const std::string ofCustomer = "klantnummer=" + std::to_string(customer);
    const RowData moments = Db().Query("select distinct " + kMoment + " from bezoekbestelling where " + ofCustomer +
                                       " order by 1 desc limit " + std::to_string(std::max(last, 0)));
    if (moments.RowCount() == 0) return {};
    const std::string oldest(moments.Text(moments.RowCount() - 1, 0));
    return ReadVisits(ofCustomer + " and datum>=" + Quoted(oldest),
                      apn ? " and APN=" + std::to_string(*apn) : std::string());
}

std::vector<FinishedVisit> VisitsFinishedBetween(const LocalTime& from, const LocalTime& until) {
    if (!VisitHistoryAvailable()) return {};
    FillVisitHistoryOnce();
    return ReadVisits("datum>=" + Quoted(FormatDatabaseDateTime(from)) + " and datum<" +
                      Quoted(FormatDatabaseDateTime(until)));
}

std::vector<Visit> VisitMomentsBetween(const LocalTime& from, const LocalTime& until) {
    if (!VisitHistoryAvailable()) return {};
    FillVisitHistoryOnce();
    const RowData data = Db().Query("select distinct " + kMoment + ",klantnummer from bezoekbestelling where datum>=" +
                                    Quoted(FormatDatabaseDateTime(from)) + " and datum<" +
                                    Quoted(FormatDatabaseDateTime(until)) + " order by datum,klantnummer");
    std::vector<Visit> visits;
    visits.reserve(data.RowCount());
    for (size_t row = 0; row < data.RowCount(); ++row)
        visits.push_back(
            {data.Number(row, 1), ParseDatabaseDateTime(std::string(data.Text(row, 0))).value_or(LocalTime{})});
    return visits;
}
