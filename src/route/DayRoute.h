// The day's route: the shops to visit on a (working) day, in the representative's order, with what
// became of each. A day's shops are those visited (finished) on the same weekday in any
// of the four weeks before, those added by hand for the day, those with open orders and
// those already visited that day. The representative's order is kept per weekday and is
// the starting order of that weekday the next week; shops it does not know yet follow
// it, in the order they were visited last time, then by name.
//
// Owns the tables `routevolgorde` (the order per weekday) and `routedag` (per day the
// shops added by hand and the reasons for shops not visited). Nothing of it goes to the
// web shop.
#pragma once

#include "base/Clock.h"

#include <string>
#include <vector>

// The reasons a shop was not visited, one tap each.
inline const char* const kNotVisitedReasons[] = {"Gesloten", "Geen tijd", "Niets nodig", "Eigenaar afwezig", "Anders"};

struct RouteStop {
    int customer = 0;
    std::string name;
    std::string place;
    bool addedByHand = false;
    bool openOrders = false;  // its visit is in progress
    bool visited = false;     // a visit was finished that day
    int delivered = 0;        // pieces delivered and taken back at that day's visits
    int takenBack = 0;
    std::string reason;  // why it was not visited; empty when none was given

    // "bezocht" once visited, whatever reason was given before; "open" while its visit is in
    // progress (a reason given before it began no longer holds); otherwise the reason, or "open".
    bool Open() const { return !visited && (openOrders || reason.empty()); }
    std::string StateText() const;
};

// Whether the route can be had: it needs the visit history and its own tables.
bool RouteAvailable();

// 1 for Monday up to 7 for Sunday.
int Weekday(const LocalTime& day);

// The day's shops in the representative's order; none without the route's tables.
std::vector<RouteStop> RouteOfDay(const LocalTime& day);

// Keeps this order of the shops as the order of the day's weekday.
void KeepRouteOrder(const LocalTime& day, const std::vector<int>& customers);

// Adds the customer to the day's route, at its end; false when it was on it already.
bool AddToRoute(const LocalTime& day, int customer);
// Takes a shop added by hand off the day's route (with its reason).
void RemoveFromRoute(const LocalTime& day, int customer);

// Records why the shop was not visited that day (one of kNotVisitedReasons), or, with an
// empty reason, takes the reason back.
void SetNotVisited(const LocalTime& day, int customer, const std::string& reason);
