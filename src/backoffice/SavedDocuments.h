// The documents saved in the day folders (delivery notes, load checks, day closes), newest
// first, and the logic of the screen that lists them ("Documenten" on the daily overview):
// printing one again on the printer of the settings, marked "Kopie", and looking at it.
// The screen draws and prints (Qt); a document saved without its content is printed and
// shown as its PDF is.
#pragma once

#include "base/Clock.h"
#include "base/Document.h"
#include "base/PersonPort.h"

#include <functional>
#include <string>
#include <vector>

struct SavedDocument {
    std::string pdfPath;
    std::string kind;  // "Pakbon", "Laadcontrole", "Dagafsluiting"
    std::string shop;  // for a delivery note: whom it is for
    LocalTime saved;
    bool withContent = false;
};

// Every saved document of today's and the earlier day folders, newest first. What a
// document without content shows is read from its file: the kind and customer from its
// name, the moment from when it was written.
std::vector<SavedDocument> SavedDocuments();

class TSavedDocumentsScreen {
public:
    // The list read anew, nothing chosen.
    void FormShow();
    // The row the person touched; -1 for none.
    void Choose(int row);
    // "Opnieuw afdrukken": print gets the chosen document's PDF path and returns why it
    // could not print, empty when it did.
    void PrintAgain(const std::function<std::string(const std::string& pdfPath)>& print);
    // "Bekijken": show gets the chosen document's PDF path and returns false when it has no
    // content to draw; such a document opens as its PDF.
    void View(const std::function<bool(const std::string& pdfPath)>& show);

    std::string title = "ZIVO // Documenten";
    std::vector<SavedDocument> documents;
    // The list as the grid shows it: kind, shop, date and time.
    DocumentSection list{"Documenten", {{"Soort", 150}, {"Winkel", 250}, {"Datum", 170}}, {}, {}};
    int chosen = -1;

private:
    const SavedDocument* Chosen() const;
};
