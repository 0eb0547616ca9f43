// The logic of the touch screen "Route vandaag": today's shops in the representative's
// order with their state, moved up and down by touch, a shop added for today or taken off
// again, the reason a shop is not visited, and the choice of the shop to visit, which
// selects that customer as the customer list does.
#pragma once

#include "base/Document.h"
#include "route/DayRoute.h"

#include <string>
#include <vector>

// What the screen asks for besides the route: a reason, or the customer to add.
enum class RouteMode { Route, Reason, AddCustomer };

class TRoute {
public:
    TRoute();

    // Today's route, its first shop touched.
    void FormShow();
    // A touch on a shop of the route (-1: none).
    void SelectStop(int index);
    // Selects the touched shop's customer as the customer list does, under the same guard;
    // true when that was done and the screen is to close.
    bool ChooseStop();
    // "Omhoog", "Omlaag": the touched shop changes place with the one above or below it.
    void MoveUp();
    void MoveDown();
    // "Niet bezocht": the reasons are shown for the touched shop.
    void NotVisited();
    // One tap on a reason (an index into kNotVisitedReasons) records it; -1 takes the
    // shop's reason back.
    void ChooseReason(int reason);
    // "Klant toevoegen": the customer list is searched by name or place as on the customer
    // list screen, with the search text.
    void StartAdding();
    void SearchCustomers();
    // The current customer of the customer list goes to the end of today's route.
    void AddCustomer();
    // "Weghalen": the touched shop, added by hand, goes off today's route.
    void RemoveStop();
    // Back from the reasons or the customer search to the route.
    void Cancel();

    std::string title = "ZIVO // Route vandaag";
    std::vector<RouteStop> stops;
    DocumentSection list;  // the stops as the grid shows them
    int listVersion = 0;   // counts the readings of the route, so a grid redraws only after one
    int currentStop = -1;
    std::string summary;  // "Bezocht 3 van 12"
    RouteMode mode = RouteMode::Route;
    std::string searchText;

private:
    // Reads the route again; the customer keeps the touch when still on it.
    void Reload(int touchedCustomer);
    void Move(int by);
    const RouteStop* Touched() const;
};

// The route as a table: number, name, place, state, pieces delivered and taken back.
DocumentSection RouteSection(const std::vector<RouteStop>& stops);
// "Bezocht 3 van 12".
std::string RouteCount(const std::vector<RouteStop>& stops);
