// The visit history: written by "Klaar" with the orders it finishes and only then, kept
// through the van stock download (the day close reads it), filled once from the finished
// orders of the store, and the last twelve visits per customer kept.
#include "base/PersonPort.h"
#include "context/Selection.h"
#include "counting/DayCloseReport.h"
#include "exchange/FinishOrders.h"
#include "exchange/ListSync.h"
#include "exchange/VanStockSync.h"
#include "support/HistoryRows.h"
#include "support/VisitFixture.h"
#include "visit/VisitHistory.h"

#include <gtest/gtest.h>

#include <cstdio>

using Rows = std::vector<std::string>;

namespace {
// "2024-02-27 10:00 1 aanvul,2 destroy: 42 0/1/0, 4711 5/0/0" (delivered/50 %/100 %).
std::string Rendered(const FinishedVisit& visit) {
    // Sixteen characters of "YYYY-MM-DD HH:MM" plus the terminator fit in twenty, so snprintf
    // never truncates a four-digit year.
    char moment[20];
    std::snprintf(moment, sizeof moment, "%04d-%02d-%02d %02d:%02d", visit.moment.year, visit.moment.month,
                  visit.moment.day, visit.moment.hour, visit.moment.minute);
    std::string text = moment;
    // The first order follows the moment after a space and later orders after a comma, so orders 1
    // aanvul and 2 destroy give " 1 aanvul,2 destroy".
    std::string separator = " ";
    for (const VisitOrder& order : visit.orders) {
        text += separator + std::to_string(order.number) + " " + order.kind;
        separator = ",";
    }
    // The first article follows the orders after ": " and later ones after ", "; the three numbers
    // are the article's delivered, half-credit and full-credit quantities.
    separator = ": ";
    for (const VisitArticle& a : visit.articles) {
        text += separator + std::to_string(a.apn) + " " + std::to_string(a.delivered) + "/" +
                std::to_string(a.halfCredit) + "/" + std::to_string(a.fullCredit);
        separator = ", ";
    }
    return text;
}
}  // namespace

class VisitHistoryTest : public VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        // Selects 325, the customer that owns every order AddOpenVisit adds.
        SelectedCustomer = 325;
    }
    Rows Visits(int customer) {
        Rows rows;
        // Reads with a limit of 99 so the count seen is the history's own, not a cut made by the
        // read.
        for (const FinishedVisit& visit : CustomerVisits(customer, 99)) rows.push_back(Rendered(visit));
        return rows;
    }
    // Returns of both kinds, a delivery and a backorder sent on.
    void AddOpenVisit() {
        // AddLine takes order, line number, article and quantity; aanvul (order 4) holds 4711 on
        // two lines and 123456 with a batch code.
        AddOrder(1, 325, "destroy");
        AddOrder(2, 325, "restock");
        AddOrder(3, 325, "backorder");
        AddOrder(4, 325, "aanvul");
        AddLine(1, 1, 4711, 2);
        AddLine(2, 1, 42, 1);
        AddLine(3, 1, 123456, 6);
        AddLine(4, 1, 123456, 5, {"Z9"});
        AddLine(4, 2, 4711, 3);
        AddLine(4, 3, 4711, 1);
    }
    // The server's clock: "Klaar" dates the orders by it.
    LocalTime ServerNow() { return ParseDatabaseDateTime(QueryText("select now()")).value_or(LocalTime{}); }
    int HistoryRows() {
        // Sums the rows of both history tables, so zero means neither the orders nor the articles
        // of a visit were written.
        return QueryInt("select (select count(*) from bezoekbestelling)+(select count(*) from bezoekartikel)");
    }
};

TEST_F(VisitHistoryTest, KlaarRecordsTheOrdersItFinishesAsOneVisit) {
    AddOpenVisit();
    person.Answers({Answer::Yes, Answer::Yes});  // finish, and send the backorder on
    ASSERT_TRUE(FinishCustomerOrders());

    const std::vector<FinishedVisit> visits = CustomerVisits(325, kVisitsKept);
    ASSERT_EQ(visits.size(), 1u);
    // Skips the 17 characters of the server-dated moment and its space; 4711 sums 3 and 1
    // delivered by aanvul and 2 half-credit from destroy, 42 is restock's full credit, and 123456
    // counts only aanvul's 5, not the backorder's 6.
    EXPECT_EQ(Rendered(visits[0]).substr(17),
              "1 destroy,2 restock,3 backorder,4 aanvul: 42 0/0/1, 4711 4/2/0, 123456 5/0/0");
    // The moment the orders share.
    EXPECT_EQ(QueryRows("select distinct datum from bezoekbestelling"),
              QueryRows("select distinct datum from bestelling where status=1"));
}

TEST_F(VisitHistoryTest, NothingIsRecordedWhenKlaarDoesNotFinish) {
    for (const std::vector<Answer>& answers :
         {std::vector<Answer>{Answer::No},                      // not finished
          std::vector<Answer>{Answer::Yes, Answer::Cancel}}) {  // backorder undecided
        // The answer count, one or two, tells the two runs apart in a failure.
        SCOPED_TRACE(answers.size());
        // Emptying orders and lines lets the second run add orders 1 to 4 again.
        Exec("delete from bestelling");
        Exec("delete from bestelregels");
        AddOpenVisit();
        person.answers.assign(answers.begin(), answers.end());
        EXPECT_FALSE(FinishCustomerOrders());
        EXPECT_EQ(HistoryRows(), 0);
    }
}

TEST_F(VisitHistoryTest, TheDayCloseStillShowsTheVisitAfterTheStockDownloadRemovedItsOrders) {
    AddOpenVisit();
    person.Answers({Answer::Yes, Answer::Yes});
    ASSERT_TRUE(FinishCustomerOrders());
    // Marks the finished orders as uploaded; the count below shows the import then left no orders
    // at all.
    Exec("update bestelling set uploaddatum=now() where status=1");
    WriteFileBytes(VanStockFilePath(), "209912312359\r\n4711;10\r\n");
    ImportVanStock();
    ASSERT_EQ(QueryInt("select count(*) from bestelling"), 0);

    EXPECT_EQ(Visits(325).size(), 1u);
    const LocalTime today = ServerNow();
    // The returns come from the kept visit: 42 with its one full credit, 4711 with its two half
    // credits.
    EXPECT_EQ(ReturnsSection(ReturnsOfDay(today)).rows,
              (std::vector<Rows>{{"42", "Caf\xe9 cr\xe8me", "0", "1"}, {"4711", "Pindakaas 350g", "2", "0"}}));
    const DocumentSection visits = VisitsSection(VisitsOfDay(today));
    // All four order numbers stay listed, the backorder included, although the orders themselves
    // are gone.
    EXPECT_EQ(visits.rows, (std::vector<Rows>{{"325", "Jansen", "Utrecht", "1, 2, 3, 4"}}));
    EXPECT_EQ(visits.totals, Rows{"1 klant, 4 bestellingen"});
}

TEST_F(VisitHistoryTest, AnEmptyHistoryIsFilledOnceFromTheFinishedOrders) {
    AddOrder(1, 325, "aanvul", "2024-02-27 10:00:00", 1);
    AddOrder(2, 325, "destroy", "2024-02-27 10:00:00", 1);
    AddOrder(3, 325, "backorder", "2024-02-27 09:59:00", 1);  // discarded
    AddOrder(4, 325, "restock", "2024-02-27 09:59:00", 1);    // left without lines
    // Marks orders 3 and 4 uploaded at their own moment; neither appears in the filled history
    // below.
    Exec("update bestelling set uploaddatum=datum where bestelnummer in (3,4)");
    AddOrder(5, 325, "aanvul", "2024-03-04 10:00:00", 1);
    AddOrder(6, 325, "aanvul");  // open
    AddOrder(7, 12, "restock", "2024-03-01 11:00:00", 1);
    AddLine(1, 1, 4711, 5);
    AddLine(2, 1, 42, 1);
    AddLine(3, 1, 99, 4);
    AddLine(5, 1, 4711, 2);
    AddLine(6, 1, 4711, 9);
    AddLine(7, 1, 42, 3);
    // Orders 1 and 2 share the moment 10:00 and so make one visit, while orders 5 and 7 each make
    // their own.
    const Rows filled = {"2024-02-27 10:00 1 aanvul,2 destroy: 42 0/1/0, 4711 5/0/0",
                         "2024-03-04 10:00 5 aanvul: 4711 2/0/0"};
    // The first read meets an empty history and fills it from the finished orders.
    EXPECT_EQ(Visits(325), filled);
    EXPECT_EQ(Visits(12), Rows{"2024-03-01 11:00 7 restock: 42 0/0/3"});

    // Once filled, an order finished some other way is not taken in later.
    AddOrder(8, 325, "aanvul", "2024-03-05 08:00:00", 1);
    AddLine(8, 1, 4711, 1);
    EXPECT_EQ(Visits(325), filled);
}

TEST_F(VisitHistoryTest, TheLastTwelveVisitsOfACustomerAreKept) {
    // Customer 325 gets one stored visit per day, orders 101 upward, and customer 12 gets two,
    // orders 201 and 202.
    for (int day = 1; day <= kVisitsKept; ++day) {
        char moment[20];
        std::snprintf(moment, sizeof moment, "2024-02-%02d 10:00:00", day);
        AddHistoryVisit(direct, 325, moment, 100 + day, {{4711, day}});
        if (day <= 2) AddHistoryVisit(direct, 12, moment, 200 + day, {{42, day}});
    }
    // Finishing adds one more visit for 325, one above what is kept, so the visit of the first day
    // must go.
    AddOpenVisit();
    person.Answers({Answer::Yes, Answer::Yes});
    ASSERT_TRUE(FinishCustomerOrders());

    const Rows kept = Visits(325);
    ASSERT_EQ(kept.size(), static_cast<size_t>(kVisitsKept));
    // Oldest visit first, so the front is now the second day's visit, order 102.
    EXPECT_EQ(kept.front(), "2024-02-02 10:00 102 aanvul: 4711 2/0/0");
    // The dropped visit's article rows are deleted with it.
    EXPECT_EQ(QueryInt("select count(*) from bezoekartikel where klantnummer=325 and datum<'2024-02-02'"), 0);
    // Trimming 325 leaves the two visits of customer 12 alone.
    EXPECT_EQ(Visits(12).size(), 2u);
}
