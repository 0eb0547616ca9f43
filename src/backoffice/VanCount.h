// The count of the van at the day close: the counted pieces per article, kept in the
// table "dagtelling" beside the six tables of the schema. Every scan is written at once,
// so a closed screen, a restart or a crash loses nothing and the count goes on later.
#pragma once

#include "base/Clock.h"

#include <optional>

// Creates the count table when the database does not have it yet.
void EnsureVanCountTable();

// Adds pieces to the article's count (a first scan records the moment).
void AddToVanCount(int apn, int pieces);
// Sets the article's count; 0 takes the article out of the count.
void SetVanCount(int apn, int pieces);
// Empties the count for a new one.
void ClearVanCount();

struct VanCountSummary {
    int articles = 0;
    int pieces = 0;
    std::optional<LocalTime> since;  // the first scan of the count; none while it is empty
};
VanCountSummary SummariseVanCount();

// The counted list's query: apn, omschr (the description, empty when unknown) and aantal,
// by description and article number.
inline const char* const kVanCountListSql =
    "select t.APN as apn,ifnull(a.omschrijving,'') as omschr,t.aantal"
    " from dagtelling t left join assortiment a on a.APN=t.APN order by omschr,apn";
