/*
 * Works out the day-close figures from the sales store with SQL. The expected van stock is the
 * stock rows plus the signed lines of "aanvul" and "restock" orders, summed per APN and, for the
 * differences, joined with the count table. VanDifferenceTable keeps that expected stock sorted by
 * APN next to the sorted difference list, so Recount can move one article's line without a new
 * query. The returns and the visits each merge the visit history with the open orders of the
 * working day, then fetch descriptions or names in one further query.
 */
#include "counting/DayCloseFigures.h"

#include "store/SalesDM.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {
// One row per stock row and per "aanvul" or "restock" line, with what it adds to the van.
const std::string kExpectedStockRows =
    "select APN,aantal as verwacht,0 as geteld,0 as gescand from voorraad"
    " union all select r.APN,if(b.levorderref='aanvul',-r.aantal,r.aantal),0,0"
    " from bestelregels r join bestelling b on b.bestelnummer=r.bestelnummer"
    " where b.levorderref in ('aanvul','restock')";

std::string Text(const RowData& data, size_t row, size_t column) { return std::string(data.Text(row, column)); }

// The moment in the column lies in the working day.
std::string OfDay(const std::string& column, const LocalTime& day) {
    // A half-open range from this working day's start to the next one's, so a moment exactly at
    // the next start belongs to the next day.
    return column + ">='" + FormatDatabaseDateTime(WorkingDayStart(day)) + "' and " + column + "<'" +
           FormatDatabaseDateTime(WorkingDayStart(AddDays(day, 1))) + "'";
}

RowData Query(const std::string& sql) { return DMsales->DBsales.Query(sql); }

// The further columns of the select's rows whose key (its first column) is one of these,
// by key.
std::map<int, std::vector<std::string>> TextsOf(const std::string& select, const std::string& key,
                                                const std::vector<int>& keys) {
    std::map<int, std::vector<std::string>> texts;
    // No keys means no query, as the in list would be empty.
    if (keys.empty()) return texts;
    std::string list;
    for (int k : keys) list += (list.empty() ? "" : ",") + std::to_string(k);
    const RowData data = Query(select + " where " + key + " in (" + list + ")");
    // A key found in several rows gets the columns of each row appended in turn, so callers
    // reading from index 0 see the first row's.
    for (size_t row = 0; row < data.RowCount(); ++row)
        for (size_t column = 1; column < data.fields.size(); ++column)
            texts[data.Number(row, 0)].push_back(Text(data, row, column));
    return texts;
}

int GroupOf(DifferenceKind kind) { return static_cast<int>(kind); }

// The list's order: short, over, never scanned; within each the largest difference first, then by APN.
bool ListedBefore(const Difference& a, const Difference& b) {
    if (a.kind != b.kind) return GroupOf(a.kind) < GroupOf(b.kind);
    if (std::abs(a.Pieces()) != std::abs(b.Pieces())) return std::abs(a.Pieces()) > std::abs(b.Pieces());
    return a.article.apn < b.article.apn;
}

// Adds (sign 1) or takes away (sign -1) the article's pieces in the list's totals.
void CountInTotals(DifferenceList& list, const CountedArticle& article, int sign) {
    // For example expected 10 and counted 7 give -3, adding 3 to piecesShort with sign 1 and
    // taking them off with sign -1; expected 2 and counted 5 add 3 to piecesOver.
    const int pieces = article.counted - article.expected;
    if (pieces < 0)
        list.piecesShort -= sign * pieces;
    else
        list.piecesOver += sign * pieces;
}

Difference DifferenceOf(const CountedArticle& article) {
    DifferenceKind kind = DifferenceKind::Over;
    // Any count at or above expected is Over, so expected -2 with counted 0 is Over by 2; below
    // expected, an article never scanned is NotScanned rather than Short.
    if (article.counted < article.expected) kind = article.scanned ? DifferenceKind::Short : DifferenceKind::NotScanned;
    return {article, kind};
}
}  // namespace

std::vector<ArticleStock> ExpectedVanStock() {
    const RowData data =
        Query("select APN,sum(verwacht) from (" + kExpectedStockRows + ") x group by APN order by APN");
    std::vector<ArticleStock> stock(data.RowCount());
    for (size_t row = 0; row < data.RowCount(); ++row) stock[row] = {data.Number(row, 0), data.Number(row, 1)};
    return stock;
}

DifferenceList ClassifyDifferences(const std::vector<CountedArticle>& articles) {
    DifferenceList result;
    for (const CountedArticle& article : articles) {
        if (article.counted == article.expected) continue;
        result.lines.push_back(DifferenceOf(article));
        CountInTotals(result, article, 1);
    }
    std::sort(result.lines.begin(), result.lines.end(), ListedBefore);
    return result;
}

DifferenceList VanDifferences(const std::string& countTable) {
    VanDifferenceTable table;
    table.Recompute(countTable);
    return table.List();
}

// One row per article with stock, order lines or a count; the description only where the
// count differs, as only those rows become lines.
void VanDifferenceTable::Recompute(const std::string& countTable) {
    // The count table is unioned only when the store has it; otherwise every article counts 0 and
    // unscanned. Each count row carries gescand 1, and max makes an article scanned when any of
    // its rows is.
    const RowData data = Query(
        "select d.APN,d.verwacht,d.geteld,d.gescand,if(d.verwacht<>d.geteld,ifnull(a.omschrijving,''),'') from"
        " (select APN,sum(verwacht) as verwacht,sum(geteld) as geteld,max(gescand) as gescand from (" +
        kExpectedStockRows +
        (!DMsales->missingTables.Lacks(countTable) ? " union all select APN,0,aantal,1 from " + countTable : "") +
        ") x group by APN) d"
        " left join assortiment a on a.APN=d.APN");
    // Every article of the query goes in, also those that match, so Recount later finds their
    // expected pieces.
    expected_.resize(data.RowCount());
    std::vector<CountedArticle> articles;
    for (size_t row = 0; row < data.RowCount(); ++row) {
        const CountedArticle article{data.Number(row, 0), Text(data, row, 4), data.Number(row, 1), data.Number(row, 2),
                                     data.Number(row, 3) != 0};
        expected_[row] = {article.apn, article.expected};
        if (article.counted != article.expected) articles.push_back(article);
    }
    // The query has no order by, and Recount's binary search needs the APN order.
    std::sort(expected_.begin(), expected_.end(),
              [](const ArticleStock& a, const ArticleStock& b) { return a.apn < b.apn; });
    list_ = ClassifyDifferences(articles);
}

VanDifferenceTable::LineMove VanDifferenceTable::Recount(int apn, const std::string& description, int counted) {
    LineMove move;
    std::vector<Difference>& lines = list_.lines;
    const auto old =
        std::find_if(lines.begin(), lines.end(), [apn](const Difference& d) { return d.article.apn == apn; });
    if (old != lines.end()) {
        // The old line's pieces leave the totals and its place is taken before it is erased.
        CountInTotals(list_, old->article, -1);
        move.removed = static_cast<int>(old - lines.begin());
        lines.erase(old);
    }
    const auto stock = std::lower_bound(expected_.begin(), expected_.end(), apn,
                                        [](const ArticleStock& s, int key) { return s.apn < key; });
    // An article without stock or order lines, such as one only scanned, expects 0.
    const int expected = stock != expected_.end() && stock->apn == apn ? stock->expected : 0;
    // A count that now matches only removes the line; inserted stays -1.
    if (counted == expected) return move;
    // Here scanned just means counted is not 0, so an article counted back to 0 under its expected
    // pieces becomes NotScanned.
    const Difference line = DifferenceOf({apn, description, expected, counted, counted != 0});
    const auto place = std::lower_bound(lines.begin(), lines.end(), line, ListedBefore);
    // The index is in the list after the removal: a line taken from place 3 and put in at place 1
    // reports removed 3, inserted 1.
    move.inserted = static_cast<int>(place - lines.begin());
    lines.insert(place, line);
    CountInTotals(list_, line.article, 1);
    return move;
}

ReturnsToHandIn ReturnsOfDay(const LocalTime& day) {
    // The map keeps APNs ascending, so the lines come out by APN.
    std::map<int, ReturnLine> byApn;
    for (const FinishedVisit& visit : VisitsFinishedBetween(WorkingDayStart(day), WorkingDayStart(AddDays(day, 1)))) {
        for (const VisitArticle& article : visit.articles) {
            ReturnLine& line = byApn[article.apn];
            line.halfCredit += article.halfCredit;
            line.fullCredit += article.fullCredit;
        }
    }
    // Only open orders (status 0) of the day: "destroy" lines add to the half credit, "restock"
    // lines to the full credit.
    const RowData open = Query(
        "select r.APN,sum(if(b.levorderref='destroy',r.aantal,0)),sum(if(b.levorderref='restock',r.aantal,0))"
        " from bestelregels r join bestelling b on b.bestelnummer=r.bestelnummer"
        " where b.status=0 and b.levorderref in ('destroy','restock') and " +
        OfDay("b.datum", day) + " group by r.APN");
    for (size_t row = 0; row < open.RowCount(); ++row) {
        ReturnLine& line = byApn[open.Number(row, 0)];
        line.halfCredit += open.Number(row, 1);
        line.fullCredit += open.Number(row, 2);
    }
    std::vector<int> apns;
    for (const auto& [apn, line] : byApn)
        if (line.halfCredit != 0 || line.fullCredit != 0) apns.push_back(apn);
    const std::map<int, std::vector<std::string>> descriptions =
        TextsOf("select APN,ifnull(omschrijving,'') from assortiment", "APN", apns);
    ReturnsToHandIn returns;
    for (int apn : apns) {
        ReturnLine line = byApn[apn];
        line.apn = apn;
        const auto described = descriptions.find(apn);
        // An article missing from the assortment keeps an empty description.
        if (described != descriptions.end()) line.description = described->second[0];
        returns.lines.push_back(line);
        returns.halfCredit += line.halfCredit;
        returns.fullCredit += line.fullCredit;
    }
    return returns;
}

std::vector<DayVisit> VisitsOfDay(const LocalTime& day) {
    std::vector<DayVisit> visits;
    for (FinishedVisit& visit : VisitsFinishedBetween(WorkingDayStart(day), WorkingDayStart(AddDays(day, 1))))
        visits.push_back({visit.customer, "", "", std::move(visit.orders)});
    // The visits still in progress.
    const RowData open =
        Query("select klantnummer,bestelnummer,ifnull(levorderref,'') from bestelling where status=0 and " +
              OfDay("datum", day) + " order by bestelnummer");
    // Open orders are matched only against entries added after the finished visits, so a customer
    // with a finished visit and open orders gets two entries, while all open orders of one
    // customer share one.
    const size_t finished = visits.size();
    for (size_t row = 0; row < open.RowCount(); ++row) {
        const int customer = open.Number(row, 0);
        auto visit = std::find_if(visits.begin() + static_cast<std::ptrdiff_t>(finished), visits.end(),
                                  [customer](const DayVisit& v) { return v.customer == customer; });
        // The iterator is taken from insert, as the insert can move the vector's elements.
        if (visit == visits.end()) visit = visits.insert(visits.end(), {customer, "", "", {}});
        visit->orders.push_back({open.Number(row, 1), Text(open, row, 2)});
    }
    // Stable, so entries with the same first order number keep their order, finished visits before
    // open ones.
    std::stable_sort(visits.begin(), visits.end(), [](const DayVisit& a, const DayVisit& b) {
        return a.orders.front().number < b.orders.front().number;
    });
    std::vector<int> customers;
    for (const DayVisit& visit : visits) customers.push_back(visit.customer);
    const std::map<int, std::vector<std::string>> names =
        TextsOf("select klantnummer,ifnull(achternaam,''),ifnull(plaats,'') from klantlijst", "klantnummer", customers);
    for (DayVisit& visit : visits) {
        const auto named = names.find(visit.customer);
        // A customer missing from the list keeps an empty name and place.
        if (named == names.end()) continue;
        visit.name = named->second[0];
        visit.place = named->second[1];
    }
    return visits;
}
