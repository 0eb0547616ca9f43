// The visit history: what each finished visit of a customer delivered and took back, kept
// after the van stock download has removed its orders. A visit is the orders of one
// customer finished together by "Klaar"; they share their finishing moment (`datum`).
// Per visit the history holds those orders and, per article, the pieces delivered
// ("aanvul") and taken back at 50 % ("destroy") and 100 % ("restock"). The last
// kVisitsKept visits of each customer are kept; older ones go.
//
// The first time the history is needed while it is still empty, it is filled from the
// finished orders still in the store.
#pragma once

#include "base/Clock.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr int kVisitsKept = 12;

struct VisitOrder {
    int number = 0;
    std::string kind;  // levorderref
};

struct VisitArticle {
    int apn = 0;
    int delivered = 0;   // "aanvul"
    int halfCredit = 0;  // "destroy": taken back at 50 %
    int fullCredit = 0;  // "restock": taken back at 100 %
    int TakenBack() const { return halfCredit + fullCredit; }
};

// A visit: a customer and the finishing moment its orders share. A second visit to the same
// shop on the same day is a visit of its own.
struct Visit {
    int customer = 0;
    LocalTime moment;
};

struct FinishedVisit : Visit {
    std::vector<VisitOrder> orders;      // by order number
    std::vector<VisitArticle> articles;  // by APN; only articles with pieces
    // The article's figures at this visit; zeros when the visit had none of it.
    VisitArticle Article(int apn) const;
};

// Whether the database holds the history's tables (an account that may not create tables
// cannot have made them). Without them the history is empty and nothing is recorded.
bool VisitHistoryAvailable();
// What the screens that need the history say without it.
inline const std::string kNoVisitHistory =
    "De bezoekgeschiedenis is niet beschikbaar (de database mist de tabellen ervan)";

// "Klaar" calls this inside its unit of work, right after it marked these orders of one
// customer finished: the visit they make is added (the finished orders of the store
// instead, when the history was still empty) and the customer's visits beyond kVisitsKept go.
// False, and nothing recorded, without the history.
bool RecordVisit(const std::vector<int>& finishedOrders);

// The customer's last visits (at most `last`), oldest first. With an article, only that
// article's figures are read.
std::vector<FinishedVisit> CustomerVisits(int customer, int last, std::optional<int> apn = std::nullopt);

// Every customer's visits finished from `from` up to (not including) `until`, in the
// order they were finished.
std::vector<FinishedVisit> VisitsFinishedBetween(const LocalTime& from, const LocalTime& until);

// Who was visited when, from `from` up to (not including) `until`, in the order the visits
// were finished; without their orders and articles, for readers of many visits.
std::vector<Visit> VisitMomentsBetween(const LocalTime& from, const LocalTime& until);

// Fills the empty history from the finished orders of the store; does nothing once the
// history holds a visit. Readers call it; returns true when it filled.
bool FillVisitHistoryOnce();
