// The management screen's logic: its title, the guard in front of the customer list and
// the connection reset. Every other button hands over to an operation or screen of its own.
#pragma once

// Sets WindowTitles.management for the selected customer, or says that there is none.
void ShowManagement();

// Refuses while a customer is selected; otherwise shows the customer list. Returns true
// when the management screen is to close (the customer list was shown, whatever was chosen).
bool SelectCustomerFromManagement();

// Warns that the selection goes, clears it (open orders stay in the store) and connects
// again, so that a restarted or changed server is reached at once; a failed connection
// is told to the person.
void ResetDatabaseConnection();

// "Klaar": finishes the selected customer's orders and, when the settings ask for it, shows
// the delivery note of the visit just finished, after the finishing's last box.
void FinishCustomerVisit();
