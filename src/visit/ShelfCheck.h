// The shelf check: goods taken back from the shop's shelf are scanned into the selected
// customer's open "destroy" order (50 % credit) or "restock" order (100 % credit). One
// line per article per order: a second scan adds to the line. While the screen is open
// the order list holds only the restock order; closing puts the customer's open orders back.
#pragma once

#include "context/OrderList.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The two scan fields; also where the focus goes.
enum class ShelfSide { ReturnAndDestroy, Restock };

class TShelfCheck {
public:
    // Title, the customer's destroy and restock orders (a missing one is made first),
    // both line lists open, focus on the 50 % scan field.
    void FormShow();
    // The customer's open orders back in the order list for the other screens.
    void FormClose();

    // Enter in a scan field: the article with exactly the scanned EAN gets the quantity
    // added to its line (or a new line). A code that matches no article, or several,
    // changes nothing and stays in the field.
    void ScanReturnAndDestroy() { Scan(ShelfSide::ReturnAndDestroy); }
    void ScanRestock() { Scan(ShelfSide::Restock); }

    // Adds the quantity to the article's line of the order, or makes the order's next
    // line. A failing statement is shown and logged; the scan goes on. Returns whether
    // the line was written.
    bool AddOrInsertOrderLine(int orderNumber, int apn, bool lineExists);

    // "Wijzig": the quantity dialog for the side's selected line, then its grid is reloaded.
    void EditQuantity(ShelfSide side);

    // Leaving the quantity field or Enter in it: below 1 becomes 1, with a message.
    void CheckQuantity();

    // This visit's scans (every opening of the screen for the same return orders):
    // "Gescand: 12  Niet herkend: 1".
    std::string ScanCountText() const;
    // Lists the codes of this visit that matched no article, or several, in a box.
    void ShowUnrecognisedCodes() const;

    // Told whether each scan was booked, and on which side, as soon as that is known.
    std::function<void(ShelfSide side, bool booked)> scanBooked;

    std::string title = "ZIVO // Schapcontrole";
    std::string scanReturnAndDestroy;
    std::string scanRestock;
    int quantity = 1;
    ShelfSide focus = ShelfSide::ReturnAndDestroy;

private:
    void Scan(ShelfSide side);
    // AddOrInsertOrderLine's work; gives the number of lines the statement changed, none
    // when it failed.
    std::optional<uint64_t> WriteOrderLine(int orderNumber, int apn, bool lineExists);
    OrderListScope orderList_;
    void Tell(ShelfSide side, bool booked) const {
        if (scanBooked) scanBooked(side, booked);
    }

    std::string countedVisit_;
    int bookedScans_ = 0;
    std::vector<std::string> unrecognisedCodes_;
    std::string& ScanText(ShelfSide side) {
        return side == ShelfSide::ReturnAndDestroy ? scanReturnAndDestroy : scanRestock;
    }
};
