// The day close knows today's route: how many shops were visited, and why the others were not.
#include "counting/DayClose.h"
#include "route/Route.h"
#include "support/HistoryRows.h"
#include "support/VisitFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using Rows = std::vector<std::string>;

class DayCloseRouteTest : public VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        // Tuesdays: 325 a week ago and today, 12 two weeks ago, 40 three weeks ago.
        AddHistoryVisit(direct, 325, "2024-02-27 09:00:00", 901, {{4711, 5, 1, 0}});
        AddHistoryVisit(direct, 12, "2024-02-20 10:00:00", 902, {{4711, 2, 0, 0}});
        AddHistoryVisit(direct, 40, "2024-02-13 11:00:00", 903, {{42, 1, 0, 0}});
        // This visit is today's, which makes 325 the only visited stop on the route.
        AddHistoryVisit(direct, 325, "2024-03-05 08:30:00", 904, {{4711, 6, 2, 1}});
        // A reason marks 12 as not visited. That leaves 40 as the only stop with neither a visit
        // nor a reason.
        SetNotVisited(LocalNow(), 12, "Gesloten");
    }
    // Saves the report, telling whether it was written.
    bool Save(TDayClose& screen) {
        bool saved = false;
        // SaveReport calls the writer only when it goes ahead with saving, so the flag tells
        // whether it did.
        screen.SaveReport([&saved](const std::string&, const Document&) { saved = true; });
        return saved;
    }
};

TEST_F(DayCloseRouteTest, TheCountsAndTheShopsNotVisitedFollowTheRoute) {
    const std::vector<RouteStop> route = RouteOfDay(LocalNow());
    ASSERT_EQ(route.size(), 3u);
    const auto visited = std::count_if(route.begin(), route.end(), [](const RouteStop& s) { return s.visited; });
    // The route has 3 stops and only 325 was visited, so the expected text is "Bezocht 1 van 3".
    const std::string count = "Bezocht " + std::to_string(visited) + " van " + std::to_string(route.size());
    EXPECT_EQ(count, "Bezocht 1 van 3");

    const Rows expected[] = {{"12", "Bakker", "Zwolle", "Gesloten"}, {"40", "Visser", "Rotterdam", "open"}};
    TDayClose screen;
    screen.FormShow();
    screen.PageControlChange(DayCloseTab::Route);
    // Only unvisited stops are listed. 12 shows its reason, and 40 shows as open because it has
    // none.
    EXPECT_EQ(screen.route.rows, (std::vector<Rows>(std::begin(expected), std::end(expected))));
    EXPECT_EQ(screen.route.totals, Rows{count});

    const Document report = DayCloseDocument();
    const auto section = std::find_if(report.sections.begin(), report.sections.end(),
                                      [](const DocumentSection& s) { return s.title == "Route"; });
    ASSERT_NE(section, report.sections.end());
    // The route section of the report must match the route tab row for row, totals included.
    EXPECT_EQ(section->rows, screen.route.rows);
    EXPECT_EQ(section->totals, Rows{count});
}

TEST_F(DayCloseRouteTest, SavingWithAShopStillOpenAsksFirst) {
    TDayClose screen;
    screen.FormShow();
    // Answering No to the question about open shops stops the save, so the writer is never called.
    person.Answers({Answer::No});
    EXPECT_FALSE(Save(screen));
    EXPECT_EQ(person.events, Rows{"ask: Nog 1 winkel zonder bezoek of reden. Toch opslaan?"});

    person.events.clear();
    person.Answers({Answer::Yes});
    EXPECT_TRUE(Save(screen));
    EXPECT_EQ(person.events.front(), "ask: Nog 1 winkel zonder bezoek of reden. Toch opslaan?");

    // With a reason for the last open shop nothing is asked.
    SetNotVisited(LocalNow(), 40, "Geen tijd");
    person.events.clear();
    // With a reason for every unvisited stop, the only event is the saved message.
    EXPECT_TRUE(Save(screen));
    EXPECT_EQ(person.events.size(), 1u);  // only that it was saved
    // Clearing both reasons leaves two open shops. The question's count and plural follow: "2
    // winkels".
    SetNotVisited(LocalNow(), 40, "");
    SetNotVisited(LocalNow(), 12, "");
    person.events.clear();
    person.Answers({Answer::No});
    EXPECT_FALSE(Save(screen));
    EXPECT_EQ(person.events, Rows{"ask: Nog 2 winkels zonder bezoek of reden. Toch opslaan?"});
}
