// "Klaar" at the end of a visit: the selected customer's open orders are cleared of empty
// lines and empty orders, the backorder is sent on or discarded, every remaining order is
// written as its two order files, and the orders are marked finished and kept in the
// visit history.
#pragma once

// Asks first; a backup of the orders is written before anything changes. Afterwards the
// customer of any other open order is selected, or the selection ends. Returns true when
// the finishing went through to its closing message.
bool FinishCustomerOrders();
