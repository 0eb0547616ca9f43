// The delivery note ("pakbon") that the shop signs at the end of a visit: what was
// delivered, what was taken back at 100 % and at 50 % credit and what went on backorder
// to the central warehouse, read from the visit's finished orders; the document that is
// printed and saved, and where it is saved.
#pragma once

#include "base/Clock.h"
#include "base/Document.h"
#include "visit/VisitHistory.h"

#include <optional>
#include <string>
#include <vector>

struct DeliveryLine {
    int quantity = 0;
    int apn = 0;
    std::string description;
    std::string batchCodes;  // every batch code of the line, in code order, ", " between them
};

struct DeliverySection {
    std::string title;
    std::vector<DeliveryLine> lines;
    int pieces = 0;
};

struct DeliveryNote {
    Visit visit;  // the orders of one customer finished together by one "Klaar"
    // The shop's name and address as the customer list holds them; empty when the customer
    // is not in the list.
    std::vector<std::string> customerLines;
    int persnr = 0;
    int filiaalnummer = 0;
    // "Geleverd", "Retour 100 %", "Retour 50 %", "Nabestelling", each only when it has lines.
    std::vector<DeliverySection> sections;
    std::vector<int> orders;  // the visit's order numbers, ascending
};

// The customer and finishing moment of the visit finished last (of this customer only,
// when given); none when no such order was ever finished.
std::optional<Visit> LastFinishedVisit(std::optional<int> customer = std::nullopt);

// The note of the visit from the store, with the representative from the settings. A
// backorder that was discarded at the finishing (finished and closed for upload in one
// step) went nowhere and is left out; so are lines of quantity 0.
DeliveryNote LoadDeliveryNote(const Visit& visit);

// The visit's day folder/"Pakbon" + customer + "-" + lowest order number + ".pdf": a later
// visit of the same day has higher order numbers, so a note of its own.
std::string DeliveryNotePath(const DeliveryNote& note);

// The note as it is printed: the company's name and address from the settings, the shop,
// the sections with their totals, a place for the signature with the signer's name under
// it, and the order numbers at the foot of every page.
Document DeliveryNoteDocument(const DeliveryNote& note, const std::string& signerName);
