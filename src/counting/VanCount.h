// A count of the van: the counted pieces per article, kept in an added table beside the
// six tables of the schema ("dagtelling" at the day close, "laadtelling" at the load
// check). Every scan is written at once, so a closed screen, a restart or a crash loses
// nothing and the count goes on later.
#pragma once

#include "base/Clock.h"

#include <optional>
#include <string>
#include <vector>

// Which count: its table and how the day log names it.
struct VanCountKind {
    const char* table;
    const char* logName;
};
extern const VanCountKind kDayCloseCount;
extern const VanCountKind kLoadCheckCount;

struct CountedLine {
    int apn = 0;
    std::string description;  // empty for an article the assortment does not know
    int counted = 0;
    LocalTime since;  // the article's first scan in this count
};

// Whether the database holds the count's table (an account that may not create tables
// cannot have made it). Without it the count is empty and nothing can be counted.
bool VanCountKept(const std::string& table);
// What the counting screens say without it.
std::string VanCountMissingText(const std::string& table);

// The article as the count shows it, when the assortment or the van stock knows it.
std::optional<CountedLine> CountableArticle(int apn);

// Adds pieces to the article's count (a first scan records the moment) and returns the
// article's line as the table holds it now.
CountedLine AddToVanCount(const std::string& table, const CountedLine& article, int pieces);
// Sets the article's count; 0 takes the article out of the count.
void SetVanCount(const std::string& table, int apn, int pieces);
// Empties the count for a new one.
void ClearVanCount(const std::string& table);

// Every counted article, in the order of the touch list.
std::vector<CountedLine> ReadVanCount(const std::string& table);
// The touch list's order: by description without regard to case, then by APN.
bool ListedBefore(const CountedLine& a, const CountedLine& b);

struct VanCountSummary {
    int articles = 0;
    int pieces = 0;
    std::optional<LocalTime> since;  // the first scan of the count; none while it is empty
};
VanCountSummary Summarise(const std::vector<CountedLine>& lines);
