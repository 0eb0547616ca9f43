// Line numbers of order lines: a new line gets the order's highest line number plus one.
// The order of the lists of order lines, to put a changed line where reopening the list
// would put it. And the first batch code of every line of an order, read at once.
#pragma once

#include "store/RowData.h"
#include "store/TextOrder.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The number for a new line of the order (1 for an order without lines). A failing read
// reaches the caller.
int NextLineNumber(const std::string& orderNumber);

// The first batch code of each line of the order, by line number, as the batch-code list
// (cdsDBsBestelSN) shows it when it stands on that line: one read for all lines instead of
// one per line. A line without batch codes is missing; one whose first code is null has none.
std::map<int, std::optional<std::string>> FirstBatchCodes(const std::string& orderNumber);

// The order of the order-line lists: by the article's category, subcategory and
// description as the server sorts them (an article missing from the assortment first),
// then by line number.
class OrderLineOrder {
public:
    using Row = std::vector<std::optional<std::string_view>>;

    // Reads the server's order of the assortment's columns; none when it cannot be had.
    static std::optional<OrderLineOrder> Read();
    // Where a row with these cells (in the list's field order) goes in the rows.
    size_t PlaceOf(const RowData& rows, const Row& row) const;

private:
    OrderLineOrder(TextOrder cat, TextOrder subcat, TextOrder description)
        : cat_(cat), subcat_(subcat), description_(description) {}

    TextOrder cat_, subcat_, description_;
};
