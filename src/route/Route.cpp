/*
 * TRoute is the widget-free logic of the route screen. It keeps the stops for CurrentWorkingDay as
 * RouteOfDay returns them, together with their table (list), the count text (summary) and the
 * touched stop as an index (currentStop). Every change goes through the DayRoute functions, after
 * which Reload reads the whole route again and bumps listVersion so the grid knows to refresh.
 * mode gates the actions: the route actions work only in Route, ChooseReason works only in Reason,
 * and the customer search and AddCustomer work only in AddCustomer.
 */
#include "route/Route.h"

#include "base/PersonPort.h"
#include "context/Selection.h"
#include "store/SalesDM.h"
#include "visit/CustomerSelection.h"

#include <algorithm>
#include <utility>

// list starts as an empty table so that a grid can bind to it before the first FormShow.
TRoute::TRoute() : list(RouteSection({})) {}

void TRoute::FormShow() {
    title = "ZIVO // Route vandaag - " + FormatDmy(CurrentWorkingDay());
    mode = RouteMode::Route;
    searchText.clear();
    Reload(-1);
    // Reload(-1) leaves no shop touched. The first shop is then touched, or none on an empty
    // route.
    currentStop = stops.empty() ? -1 : 0;
}

void TRoute::Reload(int touchedCustomer) {
    stops = RouteOfDay(CurrentWorkingDay());
    list = RouteSection(stops);
    // The count is kept by whoever shows the list, so a redraw without a new reading does not
    // reset the grid.
    ++listVersion;
    summary = RouteCount(stops);
    const auto touched = std::find_if(stops.begin(), stops.end(),
                                      [touchedCustomer](const RouteStop& s) { return s.customer == touchedCustomer; });
    // The touch follows the customer, not the place. For example, with stops 5, 8, 3 and customer
    // 8 touched at index 1, after Move(-1) the order is 8, 5, 3 and Reload(8) finds customer 8 at
    // index 0.
    currentStop = touched == stops.end() ? -1 : static_cast<int>(touched - stops.begin());
}

const RouteStop* TRoute::Touched() const {
    return currentStop >= 0 && currentStop < static_cast<int>(stops.size()) ? &stops[currentStop] : nullptr;
}

void TRoute::SelectStop(int index) { currentStop = index >= 0 && index < static_cast<int>(stops.size()) ? index : -1; }

bool TRoute::ChooseStop() {
    const RouteStop* stop = Touched();
    if (mode != RouteMode::Route || !stop) return false;
    // The shop being visited is opened again as it is; another one waits for its finish.
    if (stop->customer == SelectedCustomer) return true;
    // When another customer's visit blocks the choice, false keeps the screen open.
    if (RefuseWhileCustomerSelected()) return false;
    if (SelectCustomerNumbered(stop->customer)) return true;
    // The shop's customer number is not in the customer list, so nothing is selected and the
    // screen stays open.
    Person().Inform("Klant " + std::to_string(stop->customer) + " staat niet in de klantenlijst.");
    return false;
}

void TRoute::MoveUp() { Move(-1); }
void TRoute::MoveDown() { Move(1); }

void TRoute::Move(int by) {
    const int to = currentStop + by;
    // A move past either end does nothing. For example, Omhoog on index 0 gives to = -1.
    if (mode != RouteMode::Route || !Touched() || to < 0 || to >= static_cast<int>(stops.size())) return;
    std::vector<int> order;
    for (const RouteStop& s : stops) order.push_back(s.customer);
    std::swap(order[static_cast<size_t>(currentStop)], order[static_cast<size_t>(to)]);
    // The swapped order is stored as the order for this weekday, and the day's route is then read
    // again from it.
    KeepRouteOrder(CurrentWorkingDay(), order);
    Reload(order[static_cast<size_t>(to)]);
}

// The checks run in this order: a visited shop is refused first, then a shop whose visit is in
// progress. Only then does the reasons strip open for the touched shop.
void TRoute::NotVisited() {
    const RouteStop* stop = Touched();
    if (mode != RouteMode::Route || !stop) return;
    if (stop->visited) {
        Person().Inform(stop->name + " is vandaag al bezocht.");
        return;
    }
    if (stop->openOrders) {
        Person().Inform(stop->name +
                        " wordt nu bezocht: de bestellingen zijn nog open. Meld ze eerst Klaar of gooi ze weg.");
        return;
    }
    mode = RouteMode::Reason;
}

void TRoute::ChooseReason(int reason) {
    const RouteStop* stop = Touched();
    // Indices at or past the end of kNotVisitedReasons are ignored. Any negative index clears the
    // reason.
    if (mode != RouteMode::Reason || !stop || reason >= static_cast<int>(std::size(kNotVisitedReasons))) return;
    // The number is copied because stop points into stops, which Reload replaces.
    const int customer = stop->customer;
    SetNotVisited(CurrentWorkingDay(), customer, reason < 0 ? std::string() : kNotVisitedReasons[reason]);
    mode = RouteMode::Route;
    Reload(customer);
}

void TRoute::StartAdding() {
    if (mode != RouteMode::Route) return;
    mode = RouteMode::AddCustomer;
    // Searches at once with the text the screen copied into searchText.
    SearchCustomers();
}

void TRoute::SearchCustomers() {
    if (mode == RouteMode::AddCustomer) ::SearchCustomers(searchText);
}

void TRoute::AddCustomer() {
    RowList& customers = DMsales->cdsDBsKlant;
    if (mode != RouteMode::AddCustomer || !customers.Active() || customers.IsEmpty()) return;
    // Both values are read before Cancel, because Cancel closes the customer list they come from.
    const int customer = customers.AsInteger("klantnummer");
    const std::string name = customers.AsString("achternaam");
    Cancel();
    // When the customer is already on the route, only a message is shown, but the touch still
    // moves to it.
    if (!AddToRoute(CurrentWorkingDay(), customer)) Person().Inform(name + " staat al op de route van vandaag.");
    Reload(customer);
}

void TRoute::RemoveStop() {
    const RouteStop* stop = Touched();
    if (mode != RouteMode::Route || !stop) return;
    if (!stop->addedByHand) {
        Person().Inform("Alleen een winkel die met Klant toevoegen op de route kwam, kan weggehaald worden.");
        return;
    }
    if (stop->visited || stop->openOrders) {
        Person().Inform(stop->name + " is vandaag bezocht of heeft open bestellingen en blijft op de route.");
        return;
    }
    const int place = currentStop;
    RemoveFromRoute(CurrentWorkingDay(), stop->customer);
    Reload(-1);
    // The touch stays at the same place, clamped to the shorter list. Removing index 3 of 4 stops
    // touches index 2. Removing the only stop gives min(0, -1) = -1.
    currentStop = std::min(place, static_cast<int>(stops.size()) - 1);
}

void TRoute::Cancel() {
    // The search list is closed only when leaving the search, because the other modes never opened
    // it.
    if (mode == RouteMode::AddCustomer) TDMsales::CloseList(DMsales->cdsDBsKlant);
    mode = RouteMode::Route;
}

DocumentSection RouteSection(const std::vector<RouteStop>& stops) {
    DocumentSection section{"Route vandaag",
                            {{"Nr", 60, true},
                             {"Naam", 280},
                             {"Plaats", 190},
                             {"Status", 230},
                             {"Geleverd", 85, true},
                             {"Retour", 85, true}},
                            {},
                            {RouteCount(stops)}};
    for (const RouteStop& s : stops) {
        // Delivered and taken-back counts show only for visited shops; others show blank rather
        // than 0.
        const auto pieces = [&s](int n) { return s.visited ? std::to_string(n) : std::string(); };
        section.rows.push_back(
            {std::to_string(s.customer), s.name, s.place, s.StateText(), pieces(s.delivered), pieces(s.takenBack)});
    }
    return section;
}

std::string RouteCount(const std::vector<RouteStop>& stops) {
    const auto visited = std::count_if(stops.begin(), stops.end(), [](const RouteStop& s) { return s.visited; });
    // For example, 3 visited out of 12 stops gives "Bezocht 3 van 12".
    return "Bezocht " + std::to_string(visited) + " van " + std::to_string(stops.size());
}
