// Today's route: which shops, in whose order, what became of each, and choosing a shop.
#include "base/Clock.h"
#include "context/DatabaseConnect.h"
#include "context/Selection.h"
#include "route/Route.h"
#include "support/HistoryRows.h"
#include "support/TestDatabase.h"
#include "visit/CustomerSelection.h"

#include <gtest/gtest.h>

#include <algorithm>

using Rows = std::vector<std::string>;

namespace {
// Wednesday 6 March 2024.
const LocalTime kToday{2024, 3, 6, 8, 0, 0};
}  // namespace

// Gives eight customers and no visits or orders; each test adds only the history it needs through
// Visited and AddOrder.
class RouteTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        SetFixedClock(kToday);
        // LoadSettings runs after the clock is fixed, so the day folder it sets up is the one for
        // 06-03-2024.
        LoadSettings();  // today's day folder
        Exec(
            "insert into klantlijst (klantnummer,achternaam,straatnaam,huisnummer,plaats) values"
            "(1,'Albers','Kade','1','Utrecht'),(2,'Bakker','Plein','2','Zwolle'),(3,'Claes','Markt','3','Breda'),"
            "(4,'Dekker','Dijk','4','Delft'),(5,'Evers','Laan','5','Ede'),(6,'Faber','Weg','6','Gouda'),"
            "(7,'Gerrits','Hof','7','Hoorn'),(8,'Hendriks','Pad','8','Assen')");
    }
    // A finished visit of the customer at the moment, delivering and taking back pieces.
    void Visited(int customer, const std::string& moment, int delivered = 1, int takenBack = 0) {
        // Every call takes the next order number from orders_ (1001, 1002, ...), so no two visits
        // share an order. The fourth line value is always 0.
        AddHistoryVisit(direct, customer, moment, ++orders_, {{4711, delivered, takenBack, 0}});
    }
    // The route as "number name state", in its order.
    static Rows Shown(const std::vector<RouteStop>& stops) {
        Rows shown;
        for (const RouteStop& s : stops)
            shown.push_back(std::to_string(s.customer) + " " + s.name + " " + s.StateText());
        return shown;
    }
    // Reads the route again from storage at the clock's current time, independent of any TRoute
    // object's in-memory list.
    Rows Today() { return Shown(RouteOfDay(LocalNow())); }
    static std::vector<int> Customers(const std::vector<RouteStop>& stops) {
        std::vector<int> customers;
        for (const RouteStop& s : stops) customers.push_back(s.customer);
        return customers;
    }
    int IndexOf(const TRoute& route, int customer) {
        for (size_t i = 0; i < route.stops.size(); ++i)
            if (route.stops[i].customer == customer) return static_cast<int>(i);
        // Records a failure and returns -1 instead of stopping, so the rest of the test still
        // runs.
        ADD_FAILURE() << customer << " is not on the route";
        return -1;
    }

    // Starts at 1000, so the first visit gets order 1001.
    int orders_ = 1000;
};

TEST_F(RouteTest, TheShopsOfTheDay) {
    struct Case {
        int customer;
        const char* why;
        bool listed;
    };
    // why is either the moment of a past visit, "added" for a shop put on by hand, or "open" for a
    // shop with an open order today. 28-02, 21-02, 14-02 and 07-02 are one to four Wednesdays
    // back; 31-01 is five back and 05-03 is a Tuesday.
    const Case cases[] = {{1, "2024-02-28 09:00:00", true},
                          {2, "2024-02-21 10:00:00", true},
                          {3, "2024-02-14 11:00:00", true},
                          {4, "2024-02-07 12:00:00", true},
                          {5, "2024-01-31 09:30:00", false},  // five weeks ago
                          {6, "2024-03-05 09:00:00", false},  // yesterday, another weekday
                          {7, "added", true},
                          {8, "open", true}};
    for (const Case& c : cases) {
        const std::string why = c.why;
        // Customer 7 comes only through AddToRoute and customer 8 only through an open order at
        // 07:55 today; neither has any visit.
        if (why == "added")
            ASSERT_TRUE(AddToRoute(LocalNow(), c.customer));
        else if (why == "open")
            AddOrder(50, c.customer, "aanvul", "2024-03-06 07:55:00");
        else
            Visited(c.customer, why);
    }
    const std::vector<RouteStop> route = RouteOfDay(LocalNow());
    for (const Case& c : cases) {
        const auto at =
            std::find_if(route.begin(), route.end(), [&](const RouteStop& s) { return s.customer == c.customer; });
        EXPECT_EQ(at != route.end(), c.listed) << c.customer << " " << c.why;
    }
    // Known shops in the order of the time of their last visit, then the added and the open shop.
    EXPECT_EQ(Customers(route), (std::vector<int>{1, 2, 3, 4, 7, 8}));
    EXPECT_EQ(route[0].place, "Utrecht");
    EXPECT_TRUE(route[4].addedByHand);
    EXPECT_TRUE(route[5].openOrders);
    // Zero of the six stops have been visited today.
    EXPECT_EQ(RouteCount(route), "Bezocht 0 van 6");
}

TEST_F(RouteTest, TheOrderIsKeptAcrossARestartAndCarriedIntoNextWeek) {
    Visited(1, "2024-02-28 09:00:00");
    Visited(2, "2024-02-28 10:00:00");
    Visited(3, "2024-02-28 11:00:00");
    TRoute route;
    route.FormShow();
    ASSERT_EQ(Customers(route.stops), (std::vector<int>{1, 2, 3}));
    // Moving customer 3 up twice: [1,2,3] becomes [1,3,2], then [3,1,2]. The selection moves with
    // it to index 0.
    route.SelectStop(2);
    route.MoveUp();
    route.MoveUp();
    EXPECT_EQ(Customers(route.stops), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(route.currentStop, 0);
    // At index 0, MoveUp leaves both the order and the selection as they are.
    route.MoveUp();  // already first
    route.SelectStop(1);
    // Customer 1 at index 1 moves down: [3,1,2] becomes [3,2,1], and currentStop becomes 2.
    route.MoveDown();
    EXPECT_EQ(Customers(route.stops), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(route.currentStop, 2);

    {
        // A second TDMsales, connected from the saved settings and made the global DMsales, reads
        // the route the way a new program start would. The reordered list comes back from the
        // database.
        TDMsales restarted;
        DMsales = &restarted;
        ASSERT_TRUE(ConnectFromSettings(restarted));
        TRoute again;
        again.FormShow();
        EXPECT_EQ(Customers(again.stops), (std::vector<int>{3, 2, 1}));
        // The global is pointed back at the fixture's dm before restarted goes out of scope, or it
        // would point at a destroyed object.
        DMsales = &dm;
    }

    // Today 1 and 2 are visited, and a new shop, 5, that came by the customer list.
    Visited(2, "2024-03-06 09:00:00");
    Visited(5, "2024-03-06 09:30:00");
    Visited(1, "2024-03-06 10:00:00");
    // One week on, today's manual order 3, 2, 1 carries over. Evers, visited today without being
    // on the route, is appended at the end, and every stop starts open again.
    SetFixedClock(AddDays(kToday, 7));
    EXPECT_EQ(Today(), (Rows{"3 Claes open", "2 Bakker open", "1 Albers open", "5 Evers open"}));
    // Thursday 14-03: none of the stored visits fell on a Thursday, so the route is empty.
    SetFixedClock(AddDays(kToday, 8));  // a Thursday: no shop was visited on one
    EXPECT_EQ(Today(), Rows{});
}

TEST_F(RouteTest, AddedShopsGoAtTheEndAndOnlyTheyAreTakenOff) {
    Visited(1, "2024-02-28 09:00:00");
    Visited(2, "2024-02-28 10:00:00");
    TRoute route;
    route.FormShow();
    // StartAdding switches to the customer search. SearchCustomers fills dm.cdsDBsKlant from
    // searchText, and AddCustomer adds the record found.
    route.StartAdding();
    EXPECT_EQ(route.mode, RouteMode::AddCustomer);
    route.searchText = "Gerr";
    route.SearchCustomers();
    ASSERT_EQ(dm.cdsDBsKlant.RecordCount(), 1);
    // The added shop goes to the end, the mode returns to Route and the new stop becomes current
    // (index 2).
    route.AddCustomer();
    EXPECT_EQ(route.mode, RouteMode::Route);
    EXPECT_EQ(Customers(route.stops), (std::vector<int>{1, 2, 7}));
    EXPECT_EQ(route.currentStop, 2);

    // Albers is already on the route, so no duplicate is added. The user is told, and the
    // selection jumps to Albers at index 0.
    route.StartAdding();
    route.searchText = "Albers";
    route.SearchCustomers();
    route.AddCustomer();
    EXPECT_EQ(person.events, Rows{"inform: Albers staat al op de route van vandaag."});
    EXPECT_EQ(route.currentStop, 0);

    person.events.clear();
    // The first RemoveStop targets Albers, who came from history, and is refused with the only
    // message. The second removes Gerrits without a message, and the selection lands on the last
    // remaining index, 1.
    route.RemoveStop();
    route.SelectStop(2);
    route.RemoveStop();
    EXPECT_EQ(person.events,
              Rows{"inform: Alleen een winkel die met Klant toevoegen op de route kwam, kan weggehaald worden."});
    EXPECT_EQ(Customers(route.stops), (std::vector<int>{1, 2}));
    EXPECT_EQ(route.currentStop, 1);
    // No routedag row is left behind for the shop that was added and then removed.
    EXPECT_EQ(QueryInt("select count(*) from routedag"), 0);
}

TEST_F(RouteTest, ReasonsAreStoredAndUndoneAndAVisitWinsOverThem) {
    Visited(1, "2024-02-28 09:00:00");
    Visited(2, "2024-02-28 10:00:00");
    Visited(3, "2024-02-28 11:00:00");
    TRoute route;
    route.FormShow();
    route.SelectStop(0);
    route.NotVisited();
    EXPECT_EQ(route.mode, RouteMode::Reason);
    // ChooseReason takes an index into the list of reasons; the expectations show 3 as "Eigenaar
    // afwezig" and 0 as "Gesloten". Cancel closes the choice for Claes without storing anything.
    route.ChooseReason(3);
    route.SelectStop(1);
    route.NotVisited();
    route.ChooseReason(0);
    route.SelectStop(2);
    route.NotVisited();
    route.Cancel();
    EXPECT_EQ(Today(),
              (Rows{"1 Albers niet bezocht: Eigenaar afwezig", "2 Bakker niet bezocht: Gesloten", "3 Claes open"}));
    // Each reason is a routedag row with the date, the customer, toegevoegd 0 (not added by hand)
    // and the reason text.
    EXPECT_EQ(QueryRows("select datum,klantnummer,toegevoegd,reden from routedag order by 2"),
              (Rows{"2024-03-06|1|0|Eigenaar afwezig", "2024-03-06|2|0|Gesloten"}));

    route.SelectStop(0);
    route.NotVisited();
    // Index -1 clears the reason: Albers reads open again and its routedag row is deleted, while
    // Bakker's row stays.
    route.ChooseReason(-1);
    EXPECT_EQ(route.stops[0].StateText(), "open");
    EXPECT_EQ(QueryRows("select klantnummer,reden from routedag"), Rows{"2|Gesloten"});

    // The closed shop opened later after all.
    Visited(2, "2024-03-06 15:00:00", 12, 3);
    route.FormShow();
    EXPECT_EQ(Today(), (Rows{"1 Albers open", "2 Bakker bezocht", "3 Claes open"}));
    EXPECT_EQ(route.list.rows[1], (Rows{"2", "Bakker", "Zwolle", "bezocht", "12", "3"}));
    EXPECT_EQ(route.summary, "Bezocht 1 van 3");
    route.SelectStop(1);
    // A shop already visited today gets no reason: the mode stays Route and the user is told.
    route.NotVisited();
    EXPECT_EQ(route.mode, RouteMode::Route);
    EXPECT_EQ(person.events, Rows{"inform: Bakker is vandaag al bezocht."});
}

TEST_F(RouteTest, ChoosingAShopSelectsItsCustomerAsTheCustomerListDoes) {
    Visited(1, "2024-02-28 09:00:00");
    Visited(2, "2024-02-28 10:00:00");
    // An existing order numbered 7, so the orders created by choosing customer 2 are numbered 8 to
    // 11.
    Exec("insert into bestelling values(7,99,now(),1,null,'aanvul',now())");
    TRoute route;
    route.FormShow();
    route.SelectStop(1);
    // Choosing selects customer 2, puts it in the main menu title and writes a SetKlant line to
    // the day log, stamped with the fixed clock time.
    ASSERT_TRUE(route.ChooseStop());
    EXPECT_EQ(SelectedCustomer, 2);
    EXPECT_EQ(WindowTitles.mainMenu, "ZIVO // Sales - 2, Bakker, Plein 2, Zwolle");
    EXPECT_EQ(DayLogLines().front(), "20240306 08:00 SetKlant 2, Bakker, Plein 2, Zwolle");
    // Choosing creates four open orders in the order destroy, restock, backorder, aanvul.
    EXPECT_EQ(QueryRows("select bestelnummer,klantnummer,status,levorderref from bestelling where bestelnummer>7"),
              (Rows{"8|2|0|destroy", "9|2|0|restock", "10|2|0|backorder", "11|2|0|aanvul"}));
    EXPECT_TRUE(person.events.empty());

    // The shop with open orders cannot be left for another, and shows first as open.
    TRoute next;
    // A fresh TRoute still shows Bakker as open: open orders do not count as a visit.
    next.FormShow();
    EXPECT_EQ(Shown(next.stops), (Rows{"1 Albers open", "2 Bakker open"}));
    next.SelectStop(0);
    // Albers is refused because customer 2 still has open orders; the selection stays on 2.
    EXPECT_FALSE(next.ChooseStop());
    EXPECT_EQ(SelectedCustomer, 2);
    EXPECT_EQ(person.events, Rows{"inform: Er is nog een klant geselecteerd. Die moet eerst Klaar gemeld of weggegooid "
                                  "worden voordat een andere klant gekozen kan worden."});

    // The shop being visited is opened again as it is, without that refusal or a new selection.
    person.events.clear();
    next.SelectStop(1);
    // Choosing the shop already selected succeeds without a message and adds no orders; the count
    // stays at four.
    EXPECT_TRUE(next.ChooseStop());
    EXPECT_EQ(SelectedCustomer, 2);
    EXPECT_TRUE(person.events.empty());
    EXPECT_EQ(QueryInt("select count(*) from bestelling where klantnummer=2 and status=0"), 4);
}

// A shop whose visit is in progress gets no reason, and one given before its visit began no
// longer counts it as done for the day close.
TEST_F(RouteTest, AShopBeingVisitedGetsNoReasonAndStaysOpen) {
    // Bakker gets a reason before its visit begins, then is chosen, which opens its orders.
    Visited(1, "2024-02-28 09:00:00");
    Visited(2, "2024-02-28 10:00:00");
    TRoute route;
    route.FormShow();
    route.SelectStop(1);
    route.NotVisited();
    route.ChooseReason(0);  // Bakker: "Gesloten", before the visit began
    route.SelectStop(1);
    ASSERT_TRUE(route.ChooseStop());
    route.FormShow();
    // Bakker is looked up by customer number because FormShow rebuilds the list.
    route.SelectStop(IndexOf(route, 2));
    // A reason is refused while the visit is in progress, and the mode stays Route.
    route.NotVisited();
    EXPECT_EQ(route.mode, RouteMode::Route);
    EXPECT_EQ(person.events.back(),
              "inform: Bakker wordt nu bezocht: de bestellingen zijn nog open. Meld ze eerst Klaar of gooi ze weg.");
    // The route read from storage shows Bakker as open rather than "niet bezocht: Gesloten", so
    // both stops still count as Open for the day close.
    const std::vector<RouteStop> stops = RouteOfDay(LocalNow());
    EXPECT_EQ(Shown(stops), (Rows{"1 Albers open", "2 Bakker open"}));
    EXPECT_EQ(std::count_if(stops.begin(), stops.end(), [](const RouteStop& s) { return s.Open(); }), 2);
}

TEST_F(RouteTest, ChoosingAShopWithOpenOrdersAgainResumesThem) {
    // An order of kind destroy at 07:00 today is the only thing that puts Claes on the route;
    // there are no past visits.
    AddOrder(20, 3, "destroy", "2024-03-06 07:00:00");
    ClearCustomerSelection();  // as after "Reset database connectie"
    TRoute route;
    route.FormShow();
    ASSERT_EQ(Shown(route.stops), Rows{"3 Claes open"});
    // Choosing reports that the existing orders will be added to and ends with four open orders,
    // the same count as a fresh choice.
    ASSERT_TRUE(route.ChooseStop());
    EXPECT_EQ(SelectedCustomer, 3);
    EXPECT_EQ(person.events, Rows{"inform: Er waren al bestellingen voor deze klant, deze zullen aangevuld worden. "
                                  "Kijk eventueel via beheer wat er in staat."});
    EXPECT_EQ(QueryInt("select count(*) from bestelling where klantnummer=3 and status=0"), 4);
}
