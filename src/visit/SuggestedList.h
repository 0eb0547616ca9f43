// The suggested replenishment list: from the shop's own history, what it sold of each
// article after each of its last visits, and the mean of that as the quantity to bring.
// Suggestions are plain data with the numbers that gave them, so the sum can be shown and
// checked without a screen.
//
// Sold after visit k = delivered at visit k - taken back at the next visit; today's shelf
// check (the customer's open return orders) is the next visit of the latest one. The
// suggestion is the mean over the visits, zeros included, rounded up, at least 0.
#pragma once

#include "visit/VisitHistory.h"

#include <map>
#include <string>
#include <vector>

inline constexpr int kSuggestionVisits = 4;

// The numbers behind one article's suggestion, one entry per visit, oldest first.
struct ArticleFigures {
    int apn = 0;
    std::vector<LocalTime> dates;
    std::vector<int> delivered;  // at that visit
    std::vector<int> takenBack;  // at the visit after it (today's shelf check after the latest)
};

struct Suggestion {
    ArticleFigures figures;
    int soldTotal = 0;
    int quantity = 0;  // soldTotal / visits, rounded up, at least 0
};

// Pieces taken back per article (APN -> pieces).
using TakenBackPieces = std::map<int, int>;

// The article's figures over these visits (oldest first) and today's shelf check.
ArticleFigures FiguresOf(int apn, const std::vector<FinishedVisit>& visits, const TakenBackPieces& today);
Suggestion Suggest(const ArticleFigures& figures);
// "geleverd 12, 10, 14, 12; terug 2, 0, 2, 3; verkocht gemiddeld 10,25 -> 11".
std::string SumText(const Suggestion& suggestion);

// What the store knows of a suggested article.
struct ArticleState {
    bool listed = false;      // already on the replenishment list
    bool setToZero = false;   // set to 0 on this list by the representative
    int picked = 0;           // already picked for the customer this working day
    bool known = false;       // in the article list
    bool outOfRange = false;  // tagged "ob"
    std::string description;
    int available = 0;  // in the van, as picking works it out
};

struct PlannedLine {
    int apn = 0;
    int quantity = 0;
    int suggested = 0;
    bool shortInVan = false;  // cut to what the van holds
};

struct SuggestionPlan {
    std::vector<PlannedLine> lines;           // new lines, by APN
    std::vector<std::string> notDeliverable;  // "APN 4711 Pindakaas", for the message
};

// Every article delivered at one of the visits gets a line for what the suggestion asks
// beyond what was picked for the shop today, except one already listed (the
// representative's quantity stays), one set to 0 on this list, one with nothing left to
// bring, and one tagged "ob" or unknown (named instead). A line above what the van holds
// is cut to that, not below 0.
SuggestionPlan PlanSuggestions(const std::vector<Suggestion>& suggestions, const std::map<int, ArticleState>& articles);
// "APN 4711 Pindakaas en APN 99 niet meer leverbaar, niet voorgesteld".
std::string NotDeliverableText(const std::vector<std::string>& names);

// From the store: the customer's last visits, today's shelf check and the articles.
std::vector<FinishedVisit> SuggestionVisits(int customer);
TakenBackPieces TakenBackToday(int customer);
std::vector<Suggestion> SuggestionsOf(const std::vector<FinishedVisit>& visits, const TakenBackPieces& today);
// The articles' states for the customer's list (its backorder order).
std::map<int, ArticleState> ArticleStates(const std::vector<Suggestion>& suggestions, int customer,
                                          const std::string& listOrder);
// Adds the planned lines to the order as one statement, numbered after its last line.
void AddPlannedLines(const std::string& order, const std::vector<PlannedLine>& lines);

// One article's suggestion for the customer, as the list would make it now.
Suggestion ArticleSuggestion(int customer, int apn);
