/*
 * Builds one day's route of shops and keeps the changes made to it. A shop is on the route when it
 * was visited on the same weekday in the four weeks before the working day, was visited during
 * that day, has open orders, or was added by hand for that date in routedag. The route is ordered
 * by the position kept per weekday in routevolgorde, then by the time of day of its last such
 * visit, then by name and customer number. RouteOfDay gives an empty route when the visit history
 * or either route table is lacking.
 */
#include "route/DayRoute.h"

#include "store/SalesDM.h"
#include "visit/VisitHistory.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>

namespace {
Connection& Db() { return DMsales->DBsales; }

// 'yyyy-mm-dd', the day's `datum` in `routedag`.
std::string DayValue(const LocalTime& day) { return "'" + FormatDatabaseDateTime(day).substr(0, 10) + "'"; }

std::string NumberList(const std::vector<int>& numbers) {
    std::string list;
    for (int n : numbers) list += (list.empty() ? "" : ",") + std::to_string(n);
    return list;
}

// Seconds since its working day began: a visit after midnight comes after the evening's.
int SecondOfWorkingDay(const LocalTime& t) {
    const int second = (t.hour * 60 + t.minute) * 60 + t.second;
    // Before the start hour a visit counts as the evening's continuation: 01:30 gives 5400 + 86400
    // = 91800, so it sorts after 22:00 (79200).
    return t.hour < kWorkingDayStartHour ? second + 24 * 60 * 60 : second;
}

// What orders a stop: its kept place, else the time of day of its last visit on the
// weekday, else its name.
struct Placing {
    std::optional<int> kept;
    std::optional<int> lastVisited;
};

template <class Work>
void AsOneUnit(Work work) {
    Transaction unit(Db());
    work();
    unit.Commit();
}
}  // namespace

std::string RouteStop::StateText() const {
    if (visited) return "bezocht";
    // A reason shows only while the shop has no open orders; with open orders it stays open.
    if (!reason.empty() && !openOrders) return "niet bezocht: " + reason;
    return "open";
}

int Weekday(const LocalTime& day) {
    using namespace std::chrono;
    const year_month_day date{year{day.year}, month{static_cast<unsigned>(day.month)},
                              std::chrono::day{static_cast<unsigned>(day.day)}};
    // ISO numbering, Monday 1 to Sunday 7; this number is the weekdag key of routevolgorde.
    return static_cast<int>(weekday{sys_days{date}}.iso_encoding());
}

bool RouteAvailable() {
    return VisitHistoryAvailable() && !DMsales->missingTables.LacksAny({"routevolgorde", "routedag"});
}

std::vector<RouteStop> RouteOfDay(const LocalTime& day) {
    if (!RouteAvailable()) return {};
    const LocalTime start = WorkingDayStart(day);
    std::map<int, RouteStop> stops;
    std::map<int, Placing> placing;
    // Creates the stop on first mention and stamps its customer number, so every path that adds a
    // stop leaves the number filled in.
    const auto stop = [&](int customer) -> RouteStop& {
        RouteStop& s = stops[customer];
        s.customer = customer;
        return s;
    };

    const int weekday = Weekday(day);
    // Only visits whose working day falls on the same weekday count.
    for (const Visit& visit : VisitMomentsBetween(AddDays(start, -28), start)) {
        if (Weekday(WorkingDayOf(visit.moment)) != weekday) continue;
        stop(visit.customer);
        placing[visit.customer].lastVisited = SecondOfWorkingDay(visit.moment);  // the latest one stays
    }
    for (const FinishedVisit& visit : VisitsFinishedBetween(start, AddDays(start, 1))) {
        RouteStop& s = stop(visit.customer);
        s.visited = true;
        for (const VisitArticle& article : visit.articles) {
            s.delivered += article.delivered;
            s.takenBack += article.TakenBack();
        }
    }
    const RowData open = Db().Query("select distinct klantnummer from bestelling where status=0");
    // Open orders put a shop on every day's route, whatever the date.
    for (size_t row = 0; row < open.RowCount(); ++row) stop(open.Number(row, 0)).openOrders = true;

    const RowData ofDay =
        Db().Query("select klantnummer,toegevoegd,ifnull(reden,'') from routedag where datum=" + DayValue(day));
    for (size_t row = 0; row < ofDay.RowCount(); ++row) {
        const int customer = ofDay.Number(row, 0);
        const bool added = ofDay.Number(row, 1) != 0;
        const auto listed = stops.find(customer);
        if (!added && listed == stops.end()) continue;  // a reason of a shop that is no longer on the route
        RouteStop& s = stop(customer);
        s.addedByHand = added;
        s.reason = std::string(ofDay.Text(row, 2));
    }
    // Returning here also keeps the name query from getting an empty in-list.
    if (stops.empty()) return {};

    std::vector<int> customers;
    for (const auto& [customer, s] : stops) customers.push_back(customer);
    const RowData kept =
        Db().Query("select klantnummer,positie from routevolgorde where weekdag=" + std::to_string(weekday));
    for (size_t row = 0; row < kept.RowCount(); ++row) {
        const int customer = kept.Number(row, 0);
        // Kept positions of shops not on this day's route are ignored.
        if (stops.count(customer)) placing[customer].kept = kept.Number(row, 1);
    }
    const RowData names = Db().Query(
        "select klantnummer,ifnull(achternaam,''),ifnull(plaats,'') from klantlijst"
        " where klantnummer in (" +
        NumberList(customers) + ")");
    for (size_t row = 0; row < names.RowCount(); ++row) {
        RouteStop& s = stop(names.Number(row, 0));
        s.name = std::string(names.Text(row, 1));
        s.place = std::string(names.Text(row, 2));
    }

    std::vector<RouteStop> route;
    route.reserve(stops.size());
    for (auto& [customer, s] : stops) route.push_back(std::move(s));
    const auto key = [&placing](const RouteStop& s) {
        const auto at = placing.find(s.customer);
        const Placing p = at == placing.end() ? Placing{} : at->second;
        // false sorts before true, so stops with a kept place come first, by place; then those
        // with a visit time, by second; then by name and number. A stop kept at place 2 gives
        // (false,2,…), which comes before an unkept one's (true,0,…).
        return std::make_tuple(!p.kept, p.kept.value_or(0), !p.lastVisited, p.lastVisited.value_or(0),
                               std::cref(s.name), s.customer);
    };
    std::sort(route.begin(), route.end(), [&](const RouteStop& a, const RouteStop& b) { return key(a) < key(b); });
    return route;
}

void KeepRouteOrder(const LocalTime& day, const std::vector<int>& customers) {
    const std::string weekday = std::to_string(Weekday(day));
    // The weekday's old order is deleted and the new one inserted as one unit.
    AsOneUnit([&] {
        Db().Execute("delete from routevolgorde where weekdag=" + weekday);
        if (customers.empty()) return;
        std::string rows;
        for (size_t i = 0; i < customers.size(); ++i)
            rows += std::string(rows.empty() ? "" : ",") + "(" + weekday + "," + std::to_string(customers[i]) + "," +
                    std::to_string(i + 1) + ")";
        Db().Execute("insert into routevolgorde (weekdag,klantnummer,positie) values" + rows);
    });
}

bool AddToRoute(const LocalTime& day, int customer) {
    std::vector<int> order;
    for (const RouteStop& s : RouteOfDay(day)) {
        // A shop already on the route is left as it is, and nothing is written.
        if (s.customer == customer) return false;
        order.push_back(s.customer);
    }
    order.push_back(customer);
    Db().Execute("insert into routedag (datum,klantnummer,toegevoegd) values(" + DayValue(day) + "," +
                 std::to_string(customer) + ",1) on duplicate key update toegevoegd=1");
    // The order is kept per weekday, so the added shop also comes last on that weekday in the
    // weeks that follow.
    KeepRouteOrder(day, order);
    return true;
}

void RemoveFromRoute(const LocalTime& day, int customer) {
    // Drops the date's by-hand addition and its reason; a shop on the route through visits or open
    // orders still appears.
    Db().Execute("delete from routedag where datum=" + DayValue(day) + " and klantnummer=" + std::to_string(customer));
}

void SetNotVisited(const LocalTime& day, int customer, const std::string& reason) {
    const std::string which = " where datum=" + DayValue(day) + " and klantnummer=" + std::to_string(customer);
    if (reason.empty()) {
        Db().Execute("update routedag set reden=null" + which);
        // A row that was not added by hand held only the reason, so it goes.
        Db().Execute("delete from routedag" + which + " and toegevoegd=0");
        return;
    }
    if (std::find(std::begin(kNotVisitedReasons), std::end(kNotVisitedReasons), reason) == std::end(kNotVisitedReasons))
        throw std::invalid_argument("Onbekende reden: " + reason);
    // A new row is not a by-hand addition; an existing row keeps its toegevoegd and only gets the
    // reason.
    Db().Execute("insert into routedag (datum,klantnummer,toegevoegd,reden) values(" + DayValue(day) + "," +
                     std::to_string(customer) + ",0,:reden) on duplicate key update reden=:reden",
                 {SqlValue::Str(reason), SqlValue::Str(reason)});
}
