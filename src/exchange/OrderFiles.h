// The two files of a finished order: the XML order file in "bestel", which waits there
// for the upload, and the readable text record in the day folder.
#pragma once

#include <string>
#include <vector>

// What an order's kind (its levorderref, compared exactly) means in the order files.
struct OrderKind {
    std::string text;          // Orderref: "Vergoed", "Retour", "Levering", "Backorder" or empty
    std::string pickupBranch;  // afhalenfiliaal: the branch number, "0" for a backorder, or empty
    bool negative = false;     // returns are written with negative quantities
};
OrderKind OrderKindFor(const std::string& levorderref);

// ExeFolder/bestel/<bestelnummer>.xml
std::string OrderXmlPath(const std::string& bestelnummer);
// The names of the entries in the bestel folder (not its day folders) that end in ".xml":
// the order files that wait for upload. Taken at once, as the file system lists them, so
// that moving files away does not disturb the listing.
std::vector<std::string> WaitingOrderFileNames();
// Today's day folder/<bestelnummer>.txt
std::string OrderRecordPath(const std::string& bestelnummer);

// Writes the day-log line, the text record and the XML order file of the current order of
// cdsDBsBestel, with its lines of a quantity other than 0 and the first batch code of each.
// Existing files are replaced; a missing day folder is created. The XML order file holds
// the web token and is readable by its owner only. Reads the order's lines as listed and
// all their batch codes at once, moving neither list; opens and closes the customer list
// on the order's customer.
void WriteOrderFiles();
