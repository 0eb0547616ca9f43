// The visit's customer: searching and selecting a customer, the four open visit orders
// ("destroy", "restock", "backorder", "aanvul") that every visit works on, and resuming
// the customer of an order left open by an earlier run.
#pragma once

#include "context/OrderList.h"

#include <string>

inline const char* const kVisitOrderKinds[] = {"destroy", "restock", "backorder", "aanvul"};

// What the customer list screen does when it opens: no customer selected any more, the
// main window says so, and the list is searched with the current search text.
void OpenCustomerList(const std::string& searchText);

// Reloads the customer list: customers whose name or place contains the text (the text
// is bound as a parameter; "%" and "_" keep their wildcard meaning).
void SearchCustomers(const std::string& searchText);

// Makes the current row of the customer list the selected customer and makes sure that
// it has one open order of each kind. On an empty list nothing happens and it returns false.
bool SelectCustomer();

// Selects the customer with this number as SelectCustomer does; false (and nothing
// happens) when the customer list has no such customer.
bool SelectCustomerNumbered(int customer);

// While a customer is selected another cannot be chosen: tells the person so and returns true.
bool RefuseWhileCustomerSelected();

// Creates one open order of the given kind for SelectedCustomer, numbered highest + 1.
void CreateVisitOrder(const std::string& kind);

// Ends the selection: every query closed, SelectedCustomer -1, titles say so.
void ClearCustomerSelection();

// Selects the customer of an open order again, or ends the selection.
void ResumeOpenCustomer();

// Puts the order list on the selected customer's open order of this kind. A missing one
// is created first, as selecting the customer would, so that a screen never writes into
// an order of another kind. REQUIRES: the order list holds the customer's open orders.
void LocateVisitOrder(const std::string& kind);
