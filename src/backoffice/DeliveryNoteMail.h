// The signed delivery note by mail to the shop: the shop's address from the customer list,
// and the mail itself, with the saved PDF attached.
#pragma once

#include "backoffice/DeliveryNote.h"
#include "exchange/Outbox.h"

#include <string>

// The customer's address from the customer list; empty when it has none.
std::string ShopMailAddress(int customer);

// Subject "Pakbon " + company name + " " + the visit's day (dd-mm-yyyy), a short text
// naming the shop and the visit's time, and the PDF at pdfPath as "application/pdf" under
// its own file name.
OutgoingMail DeliveryNoteMail(const DeliveryNote& note, const std::string& pdfPath, const std::string& to);
