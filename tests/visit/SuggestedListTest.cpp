// "Voorstel" on the replenishment screen: the arithmetic of the suggested list from the
// shop's history and today's shelf check, and what the list gets, as one table of cases
// against the store.
#include "context/Selection.h"
#include "support/HistoryRows.h"
#include "visit/Replenishment.h"
#include "visit/SuggestedList.h"
#include "visit/VisitTest.h"

#include <gtest/gtest.h>

#include <utility>

using Lines = std::vector<std::string>;

namespace {
// Weekly visits; a case with n visits has the last n of these.
const char* const kVisitMoments[] = {"2024-01-23 10:00:00", "2024-01-30 10:00:00", "2024-02-06 10:00:00",
                                     "2024-02-13 10:00:00", "2024-02-20 10:00:00", "2024-02-27 10:00:00"};
constexpr int kMoments = 6;
const std::string kNoHistory = "inform: Nog geen eerdere bezoeken van deze klant: er is niets voor te stellen.";

struct SuggestionCase {
    const char* name;
    std::vector<std::vector<HistoryArticle>> visits;  // oldest first
    std::vector<std::pair<int, int>> returnedToday;   // APN, pieces at today's shelf check
    std::vector<std::pair<int, int>> listedBefore;    // APN, quantity typed by hand
    Lines list;                                       // "apn|aantal" by line number, after "Voorstel"
    Lines told;
    std::string firstLineSum;  // the sum shown for the first line
};

void PrintTo(const SuggestionCase& c, std::ostream* out) { *out << c.name; }

class SuggestedListTest : public VisitTest, public ::testing::WithParamInterface<SuggestionCase> {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        Exec(
            "insert into assortiment values"
            "(101,'','Appelsap','','Dranken','Sap',null,'00'),(102,'','Peersap','','Dranken','Sap',null,'00'),"
            "(103,'','Cola','','Dranken','Fris',null,'00'),(104,'','Oud bier','','Dranken','Fris',null,'ob'),"
            "(201,'','Chips','','Snacks','Zout',null,'00')");
        Exec("insert into voorraad values(101,100),(102,100),(103,5),(104,100),(201,100)");
        // Another customer's orders still in the store: the van has 5 - 2 + 1 = 4 of 103.
        AddOrder(900, 40, "aanvul", "2024-03-04 10:00:00", 1);
        AddOrder(901, 40, "restock", "2024-03-04 10:00:00", 1);
        AddLine(900, 1, 103, 2);
        AddLine(901, 1, 103, 1);
        SelectNewCustomer(12, "Jansen");
        backorder = OrderOfKind("backorder");
    }
    Lines List() {
        return QueryRows("select apn,aantal from bestelregels where bestelnummer=" + std::to_string(backorder) +
                         " order by linenummer");
    }

    TReplenishment screen;
    int backorder = 0;
};

TEST_P(SuggestedListTest, SuggestsTheMeanOfWhatWasSoldAfterEachOfTheLastVisits) {
    const SuggestionCase& c = GetParam();
    const size_t first = kMoments - c.visits.size();
    for (size_t k = 0; k < c.visits.size(); ++k)
        AddHistoryVisit(direct, 12, kVisitMoments[first + k], 500 + static_cast<int>(k), c.visits[k]);
    int line = 1;
    for (const auto& [apn, pieces] : c.returnedToday)
        Exec("insert into bestelregels values(" + std::to_string(OrderOfKind("destroy")) + "," +
             std::to_string(line++) + "," + std::to_string(apn) + "," + std::to_string(pieces) + ")");
    line = 1;
    for (const auto& [apn, quantity] : c.listedBefore)
        Exec("insert into bestelregels values(" + std::to_string(backorder) + "," + std::to_string(line++) + "," +
             std::to_string(apn) + "," + std::to_string(quantity) + ")");

    screen.FormShow();
    screen.SuggestList();
    EXPECT_EQ(List(), c.list);
    EXPECT_EQ(person.events, c.told);
    dm.cdsDBsBestelitems.First();
    screen.FollowListLine();
    EXPECT_EQ(screen.lineSum, c.firstLineSum);

    // A second press adds nothing twice.
    screen.SuggestList();
    EXPECT_EQ(List(), c.list);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SuggestedListTest,
    ::testing::Values(SuggestionCase{"MeanRoundedUp",
                                     {{{101, 12}}, {{101, 10, 2}}, {{101, 14}}, {{101, 12, 0, 2}}},
                                     {{101, 3}},
                                     {},
                                     {"101|11"},
                                     {},
                                     "geleverd 12, 10, 14, 12; terug 2, 0, 2, 3; verkocht gemiddeld 10,25 -> 11"},
                      SuggestionCase{"OneVisitOnly",
                                     {{{102, 6}}},
                                     {{102, 1}},
                                     {},
                                     {"102|5"},
                                     {},
                                     "geleverd 6; terug 1; verkocht gemiddeld 5 -> 5"},
                      SuggestionCase{"DeliveredOnceInFourVisits",
                                     {{{201, 7}}, {}, {}, {}},
                                     {},
                                     {},
                                     {"201|2"},
                                     {},
                                     "geleverd 7, 0, 0, 0; terug 0, 0, 0, 0; verkocht gemiddeld 1,75 -> 2"},
                      SuggestionCase{"OnlyTheLastFourVisitsCount",
                                     {{{101, 50}}, {{101, 50}}, {{101, 4}}, {{101, 4}}, {{101, 4}}, {{101, 4}}},
                                     {},
                                     {},
                                     {"101|4"},
                                     {},
                                     "geleverd 4, 4, 4, 4; terug 0, 0, 0, 0; verkocht gemiddeld 4 -> 4"},
                      SuggestionCase{"MoreTakenBackThanDelivered", {{{101, 2}}, {{101, 0, 3, 1}}}, {}, {}, {}, {}, ""},
                      SuggestionCase{"NoLongerDeliveredIsNamed",
                                     {{{101, 1}, {104, 4}, {999, 3}}},
                                     {},
                                     {},
                                     {"101|1"},
                                     {"inform: APN 104 Oud bier en APN 999 niet meer leverbaar, niet voorgesteld"},
                                     "geleverd 1; terug 0; verkocht gemiddeld 1 -> 1"},
                      SuggestionCase{"CutToWhatTheVanHolds",
                                     {{{103, 9}}},
                                     {},
                                     {},
                                     {"103|4"},
                                     {},
                                     "geleverd 9; terug 0; verkocht gemiddeld 9 -> 9; te weinig in de bus"},
                      SuggestionCase{"AListedArticleKeepsItsQuantity",
                                     {{{101, 12}, {102, 3}}},
                                     {},
                                     {{101, 2}},
                                     {"101|2", "102|3"},
                                     {},
                                     "geleverd 12; terug 0; verkocht gemiddeld 12 -> 12"},
                      SuggestionCase{"NoEarlierVisits", {}, {}, {}, {}, {kNoHistory}, ""}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(SuggestionArithmetic, MeansAreWrittenWithADecimalComma) {
    const auto sum = [](std::vector<int> delivered, std::vector<int> back) {
        ArticleFigures figures{1, std::vector<LocalTime>(delivered.size()), std::move(delivered), std::move(back)};
        return SumText(Suggest(figures));
    };
    EXPECT_EQ(sum({10, 11, 11}, {0, 0, 0}), "geleverd 10, 11, 11; terug 0, 0, 0; verkocht gemiddeld 10,67 -> 11");
    EXPECT_EQ(sum({3, 0}, {0, 0}), "geleverd 3, 0; terug 0, 0; verkocht gemiddeld 1,5 -> 2");
    EXPECT_EQ(sum({0}, {1}), "geleverd 0; terug 1; verkocht gemiddeld -1 -> 0");
    EXPECT_EQ(sum({1, 0, 0, 0}, {2, 0, 0, 0}), "geleverd 1, 0, 0, 0; terug 2, 0, 0, 0; verkocht gemiddeld -0,25 -> 0");
}
}  // namespace
