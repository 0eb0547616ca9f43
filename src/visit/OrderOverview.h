// The order overview's logic: the open orders of the selected customer (or of every
// customer) with their lines, and throwing away all open orders of one customer or one
// order. The list it narrows is set back to the selected customer's open orders on close.
#pragma once

#include "context/OrderList.h"

#include <string>

// The radio group's items, by index: all open orders of the row's customer, or the row's order.
enum class DiscardChoice { All = 0, Selected = 1 };

class TOrderOverview {
public:
    // Title, "Alle klanten" unchecked, the selected customer's open orders listed.
    void FormShow();
    // "Alle klanten" checked or unchecked: every customer's open orders, or the selected one's.
    void ShowAllCustomers(bool checked);
    // "Weggooien": asks, writes a backup of the listed orders, deletes the chosen open
    // orders with their lines and batch codes (each statement logged before it runs), and
    // resumes any customer with open orders. An empty list does nothing.
    void DiscardOrders();
    // The order list holds the selected customer's open orders again.
    void FormClose();

    std::string title = "ZIVO // Besteloverzicht";
    bool allCustomers = false;
    // Kept from one opening to the next.
    DiscardChoice choice = DiscardChoice::Selected;

private:
    OrderListScope orderList_;
};
