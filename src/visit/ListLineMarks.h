// What the replenishment list remembers of its lines beside the order, for as long as the
// visit lasts and across a restart: the articles the representative set to 0 (no
// suggestion brings them back) and the lines the suggestion cut to what the van held.
// Owns the tables `aanvulnul` and `aanvulkort`; without them (an account that may not
// create tables) nothing is remembered.
#pragma once

#include <set>
#include <string>
#include <vector>

// The articles set to 0 on the list of this backorder order.
std::set<int> ArticlesSetToZero(const std::string& order);
void RememberSetToZero(const std::string& order, int apn);

// The articles whose line on this list was cut to the van's stock.
std::set<int> LinesCutToVanStock(const std::string& order);
void RememberCutToVanStock(const std::string& order, const std::vector<int>& apns);
