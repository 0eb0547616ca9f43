/*
 * Reloads the shared order list through DBsBestel by closing it, clearing old parameters,
 * replacing the filter line, setting the new values and opening it again. OrderListScope records
 * whether it narrowed the list, so its destructor puts the open orders back only in that case.
 */
#include "context/OrderList.h"

#include "context/Selection.h"
#include "store/SalesDM.h"

namespace {
void Reopen(const std::string& condition, const std::vector<std::pair<std::string, SqlValue>>& values) {
    TDMsales& dm = *DMsales;
    dm.CloseBestel();
    dm.DBsBestel.ClearParams();
    // Only the where-condition line is replaced; the other lines of the query stay as they are.
    dm.DBsBestel.SetLine(7, condition);
    for (const auto& [name, value] : values) dm.DBsBestel.SetParam(name, value);
    dm.OpenBestel();
}
}  // namespace

void ReopenOrderList(const std::string& condition) { Reopen(condition, {}); }

OrderListScope::~OrderListScope() {
    // Nothing is reloaded when DMsales is null.
    if (!narrowed_ || !DMsales) return;
    try {
        Restore();
    } catch (...) {
        // The failure that ended the operation is the one the person sees.
    }
}

void OrderListScope::Narrow(const std::string& condition, const std::vector<std::pair<std::string, SqlValue>>& values) {
    narrowed_ = true;
    Reopen(condition, values);
}

void OrderListScope::Restore() {
    narrowed_ = false;
    ReopenOrderList(SelectedCustomerOpenOrdersCondition());
}
