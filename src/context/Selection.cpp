/*
 * Holds the selected customer and window titles, and builds its open-orders filter.
 */
#include "context/Selection.h"

int SelectedCustomer = -1;
std::string SelectedCustomerText;
WindowTitleTexts WindowTitles;

std::string SelectedCustomerOpenOrdersCondition() {
    return "where klantnummer= " + std::to_string(SelectedCustomer) + " and status= 0";
}
