// "Voorstel" on the replenishment screen: the arithmetic of the suggested list from the
// shop's history and today's shelf check, and what the list gets, as one table of cases
// against the store.
#include "context/Selection.h"
#include "support/HistoryRows.h"
#include "visit/Picking.h"
#include "visit/QuantityDialog.h"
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

// A shop with articles in its categories, the van's stock, and another customer's orders.
class SuggestionStore : public VisitTest {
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

class SuggestedListTest : public SuggestionStore, public ::testing::WithParamInterface<SuggestionCase> {};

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

class SuggestedListScreenTest : public SuggestedListTest {};

// The suggested articles leave "Te doen", and the lists stay on the category and
// subcategory the representative was looking at while those still have articles.
TEST_F(SuggestedListScreenTest, TheListsFollowTheSuggestedLines) {
    AddHistoryVisit(direct, 12, kVisitMoments[5], 500, {{101, 3}, {201, 2}});
    screen.FormShow();
    ASSERT_TRUE(dm.cdsDBsCat.Locate("cat", "Dranken"));
    ASSERT_TRUE(dm.cdsDBsSubcat.Locate("subcat", "Sap"));
    screen.SuggestList();
    EXPECT_EQ(dm.cdsDBsCat.AsString("cat"), "Dranken");
    EXPECT_EQ(dm.cdsDBsSubcat.AsString("subcat"), "Sap");
    EXPECT_EQ(Column(dm.cdsDBsAPNinfo, "APN"), Lines{"102"});
    EXPECT_EQ(Column(dm.cdsDBsCat, "cat"), Lines{"Dranken"});  // Chips was the last of the snacks
    EXPECT_EQ(Column(dm.cdsDBsBestelitems, "apn"), (Lines{"101", "201"}));
}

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

// "Voorstel" again later in the visit: what was picked for the shop this working day, or set
// to 0 by the representative, is not brought twice; an article picked in part is suggested
// for what is still missing. Steps: "V" Voorstel, "P<apn>:<n>" n picked by scan, "Z<apn>" set
// to 0 with "Wijzig", "E<apn>:<n>" n delivered at an earlier visit (09:00) of the day.
struct AgainCase {
    const char* name;
    std::vector<std::string> steps;
    Lines list;    // "apn|aantal" of the backorder order, by line number
    Lines picked;  // "apn|aantal" of the open "aanvul" order
};

void PrintTo(const AgainCase& c, std::ostream* out) { *out << c.name; }

class SuggestedAgainTest : public SuggestionStore {
protected:
    void Run(const std::string& step) {
        const auto colon = step.find(':');
        const std::string apn = step.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
        const int pieces = colon == std::string::npos ? 0 : std::stoi(step.substr(colon + 1));
        switch (step[0]) {
            case 'V':
                screen.FormShow();
                screen.SuggestList();
                break;
            case 'P': {
                TPicking picking;
                picking.FormShow();
                picking.scanText = apn;
                picking.CheckScannedArticle(true);
                picking.quantity = pieces;
                picking.RecordPick();
                break;
            }
            case 'Z':
                screen.FormShow();
                screen.PageControlAanvullenChange(ReplenishmentTab::List);
                ASSERT_TRUE(dm.cdsDBsBestelitems.Locate("apn", apn));
                person.OnShow(Screen::NewAantal, [this] {
                    person.Shown<TQuantityDialog>().quantity = 0;
                    person.Shown<TQuantityDialog>().Confirm();
                });
                screen.ChangeListLineQuantity();
                break;
            case 'E':
                AddOrder(950, 12, "aanvul", "2024-03-05 09:00:00", 1);
                AddLine(950, 1, std::stoi(apn), pieces);
                break;
        }
    }
    Lines Picked() {
        return QueryRows("select apn,aantal from bestelregels where bestelnummer=" +
                         std::to_string(OrderOfKind("aanvul")) + " order by linenummer");
    }
};

class SuggestedAgainCases : public SuggestedAgainTest, public ::testing::WithParamInterface<AgainCase> {};

TEST_P(SuggestedAgainCases, NothingIsEverBroughtTwice) {
    const AgainCase& c = GetParam();
    SetFixedClock(LocalTime{2024, 3, 5, 15, 0, 0});
    AddHistoryVisit(direct, 12, "2024-02-27 10:00:00", 500, {{101, 12}, {103, 9}});
    person.standingAnswer = Answer::Yes;
    for (const std::string& step : c.steps) {
        SCOPED_TRACE(step);
        Run(step);
    }
    EXPECT_EQ(List(), c.list);
    EXPECT_EQ(Picked(), c.picked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SuggestedAgainCases,
    ::testing::Values(AgainCase{"PressedTwice", {"V", "V"}, {"101|12", "103|4"}, {}},
                      AgainCase{"AllPickedThenPressed", {"V", "P101:12", "V"}, {"103|4"}, {"101|12"}},
                      AgainCase{"PartPickedThenPressed", {"V", "P101:5", "V"}, {"101|7", "103|4"}, {"101|5"}},
                      // The van held 4 of the 9 the shop sells: the 5 still missing are
                      // suggested again, cut to what the van holds now.
                      AgainCase{"ShortLinePickedThenPressed", {"V", "P103:4", "V"}, {"101|12", "103|0"}, {"103|4"}},
                      AgainCase{"SetToZeroThenPressed", {"V", "Z101", "V"}, {"103|4"}, {}},
                      AgainCase{"PartPickedRestSetToZero", {"V", "P101:5", "Z101", "V"}, {"103|4"}, {"101|5"}},
                      AgainCase{"EarlierVisitOfTheDay", {"E101:8", "V"}, {"101|4", "103|4"}, {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The lines cut to the van's stock stay marked across a restart of the screen and program.
TEST_F(SuggestedAgainTest, ACutLineStaysMarkedAfterARestart) {
    AddHistoryVisit(direct, 12, "2024-02-27 10:00:00", 500, {{101, 12}, {103, 9}});
    Run("V");
    TReplenishment restarted;
    restarted.FormShow();
    EXPECT_TRUE(restarted.IsShortInVan("103"));
    EXPECT_FALSE(restarted.IsShortInVan("101"));
}
