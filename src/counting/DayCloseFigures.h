// The figures of the day close: what the van should hold, how the count differs from it,
// the returned goods to hand in and the day's visits.
//
// The van should hold, per article, its downloaded van stock less everything picked into
// "aanvul" orders plus everything taken back into "restock" orders, over every order of
// any customer and status still in the store (the sum that picking checks against, for
// all articles at once). An article without a stock row starts from 0. Goods taken back
// at 50 % ("destroy") do not go back into stock; they are handed in apart.
#pragma once

#include "base/Clock.h"
#include "visit/VisitHistory.h"

#include <string>
#include <vector>

struct ArticleStock {
    int apn = 0;
    int expected = 0;
};
// Every article with a stock row or a line in an "aanvul" or "restock" order, by APN.
std::vector<ArticleStock> ExpectedVanStock();

// One article of the comparison: what the van should hold and what was counted.
struct CountedArticle {
    int apn = 0;
    std::string description;
    int expected = 0;
    int counted = 0;
    bool scanned = false;
};

enum class DifferenceKind { Short, Over, NotScanned };

struct Difference {
    CountedArticle article;
    DifferenceKind kind = DifferenceKind::Short;
    // Counted less expected: negative when pieces are missing.
    int Pieces() const { return article.counted - article.expected; }
};

struct DifferenceList {
    std::vector<Difference> lines;
    int piecesShort = 0;
    int piecesOver = 0;
};

// The articles whose count differs from what the van should hold: first those counted
// short, then those counted over (an article the van should hold fewer than 0 of counts
// as over, scanned or not), then those expected but never scanned; within each group the
// largest difference first, then by APN. The totals add the pieces short (the last group
// included) and over.
DifferenceList ClassifyDifferences(const std::vector<CountedArticle>& articles);

// The count in the table compared with what the van should hold, for every article that differs.
DifferenceList VanDifferences(const std::string& countTable);

// The differences kept up to date while the count changes: worked out in full once, then
// moved article by article, so a change of one article's count costs the same however
// large the van stock is. What the van should hold is taken as it was at the last full
// working out; the count does not change it.
class VanDifferenceTable {
public:
    // Where one article's line left the list and where it went in (-1: nowhere).
    struct LineMove {
        int removed = -1;
        int inserted = -1;
    };

    // Works every difference of the count in the table out anew from the store.
    void Recompute(const std::string& countTable);
    // The article now has `counted` pieces in the count (0: it is not in the count);
    // description as the count shows it. Moves only that article's line.
    LineMove Recount(int apn, const std::string& description, int counted);
    const DifferenceList& List() const { return list_; }

private:
    std::vector<ArticleStock> expected_;  // by APN
    DifferenceList list_;
};

// Returned goods of the day per article, to hand in at the warehouse.
struct ReturnLine {
    int apn = 0;
    std::string description;
    int halfCredit = 0;  // "destroy": 50 %
    int fullCredit = 0;  // "restock": 100 %
};
struct ReturnsToHandIn {
    std::vector<ReturnLine> lines;
    int halfCredit = 0;
    int fullCredit = 0;
};
// What the visits finished that working day took back (from the visit history, so it outlives the
// stock download) and the open "destroy" and "restock" orders dated that day, by APN;
// articles whose returns add up to nothing are left out.
ReturnsToHandIn ReturnsOfDay(const LocalTime& day);

struct DayVisit {
    int customer = 0;
    std::string name;
    std::string place;
    std::vector<VisitOrder> orders;
};
// The visits finished that working day (from the visit history) and, per customer, the
// open orders dated that working day, in the order of their first order number.
std::vector<DayVisit> VisitsOfDay(const LocalTime& day);
