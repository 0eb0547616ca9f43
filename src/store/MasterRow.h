// The current row of a master list, as a detail query reads its parameters from it. The
// named query and the row list both know it; neither knows the other through it.
#pragma once

#include "store/SqlValue.h"

#include <optional>
#include <string>

class MasterRow {
public:
    // The field's value in the current row; nothing while the list is closed or empty.
    virtual std::optional<SqlValue> CurrentValue(const std::string& field) const = 0;

protected:
    virtual ~MasterRow() = default;
};
