// Which customer is being visited, and the window titles that show it. Process-wide:
// the main menu guards, the visit screens and the back office all read it.
#pragma once

#include <string>

// klantnummer of the selected customer; -1 means that no customer is selected.
extern int SelectedCustomer;
// "325, Jansen, Dorpsstraat 12, Utrecht"; keeps the last customer's text after clearing.
extern std::string SelectedCustomerText;

// The captions that the selection sets on windows other than the one that is open.
struct WindowTitleTexts {
    std::string mainMenu = "ZIVO // Sales";
    std::string customerList = "ZIVO // Klantenlijst";
    std::string management = "ZIVO // Beheer";
};
extern WindowTitleTexts WindowTitles;

// The condition line of the order list for the selected customer's open orders.
std::string SelectedCustomerOpenOrdersCondition();
