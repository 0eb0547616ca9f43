// Finished visits written straight into the visit history, as "Klaar" leaves them, for
// tests and benchmarks that need a customer with a past.
#pragma once

#include "store/Connection.h"

#include <string>
#include <vector>

struct HistoryArticle {
    int apn = 0;
    int delivered = 0;
    int halfCredit = 0;
    int fullCredit = 0;
};

// One visit of the customer finished at the moment ("2024-02-27 10:00:00"): an "aanvul"
// order numbered `order` and the articles' pieces.
void AddHistoryVisit(Connection& db, int customer, const std::string& moment, int order,
                     const std::vector<HistoryArticle>& articles);
