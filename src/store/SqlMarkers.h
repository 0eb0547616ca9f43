// The ":name" markers of a statement: the one reading of where they are, so that the names
// bound and the "?" sent to the server always agree in number and order.
#pragma once

#include <string>
#include <vector>

struct MarkedSql {
    // The statement with every ":name" marker outside quotes replaced by "?".
    std::string sql;
    // The markers' names in order of appearance (a name used twice is listed twice).
    std::vector<std::string> names;
};

MarkedSql ScanMarkers(const std::string& sql);
