// The shared order list (cdsDBsBestel, filtered by line 7 of DBsBestel). Between
// operations it holds the selected customer's open orders; an operation that narrows it
// for its own work does so through an OrderListScope, which puts those orders back on
// every path out, a failure included, so that no screen meets another filter.
#pragma once

#include "store/SqlValue.h"

#include <string>
#include <utility>
#include <vector>

// Reloads the order list with this where-condition (line 7 of DBsBestel).
void ReopenOrderList(const std::string& condition);

class OrderListScope {
public:
    OrderListScope() = default;
    // After Narrow(), puts the selected customer's open orders back unless Restore() did
    // already. The filter line is set even when the server cannot be reached; a failure to
    // reload is left to the next open, which then reports it.
    ~OrderListScope();
    OrderListScope(const OrderListScope&) = delete;
    OrderListScope& operator=(const OrderListScope&) = delete;

    // Reloads the order list with this where-condition and the values of its ":name" markers.
    void Narrow(const std::string& condition, const std::vector<std::pair<std::string, SqlValue>>& values = {});
    // The selected customer's open orders back now (also without an earlier Narrow); a
    // failure to reload them is thrown.
    void Restore();

private:
    bool narrowed_ = false;
};
