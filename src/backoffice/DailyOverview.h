// The daily overview's logic: whether any order is still open, whether any XML order file
// still waits for upload, the orders of the last days (or week), rewriting a finished
// order's files once per day, and the web shop's own order page.
#pragma once

#include <string>

enum class StatusColour { Green, Red };

struct StatusText {
    std::string text;
    StatusColour colour = StatusColour::Green;
};

class TDailyOverview {
public:
    // Title, both status texts, "Week" unchecked and the recent-orders list opened.
    void FormShow();
    // "Week" checked or unchecked: orders of the last seven days, or of yesterday and today.
    void ShowWeek(bool checked);
    // "Herschrijf": writes the files of the list's current order again, when it is finished
    // and its text record is not in today's folder yet. The order list holds the selected
    // customer's open orders afterwards, also when writing failed.
    void RewriteOrderFiles();
    // "Check webshop": the web shop's order page in the browser.
    void CheckWebshop();
    // "Documenten": the saved delivery notes and counts, to print again or look at.
    void ShowDocuments();
    void FormClose();

    std::string title = "ZIVO // Overzicht";
    StatusText openOrders;
    StatusText filesToUpload;
    bool week = false;
};

// The address of the web shop's order page; it carries the web token, so it is handed to
// the browser only and never shown or logged.
std::string WebshopOrderPageAddress();

// Whether any entry of the "bestel" folder (not of its day folders) ends in ".xml".
bool OrderFilesWaitForUpload();
