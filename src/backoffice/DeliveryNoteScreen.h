// The delivery-note screen's logic: which visit's note it shows, the signer's name, the
// note as it prints, where it is saved and what the person is told after saving or
// printing. The screen draws, saves and prints the note itself (Qt). Each showing works
// on a state of its own, kept by the call that shows the screen.
#pragma once

#include "backoffice/DeliveryNote.h"
#include "base/Document.h"
#include "base/PersonPort.h"

#include <string>

class TDeliveryNoteScreen : public ModalState {
public:
    // The note as it prints, with the signer's name under the signature.
    Document NoteDocument() const;
    // Where the note is saved; makes its day folder when that is missing.
    std::string SavePath() const;
    // Asked before a signed note already at path is saved over: true to replace it.
    bool ReplaceSignedNote(const std::string& path) const;
    void TellSaved(const std::string& path) const;
    // whyNot is empty when the printer took the note, else why it did not.
    void TellPrinted(const std::string& whyNot, const std::string& path) const;
    // Whom the note is for, as the list of saved documents shows it: "325 Jansen".
    std::string Shop() const;

    DeliveryNote note;
    std::string signerName;
    std::string title = "ZIVO // Pakbon";
};

// Loads the visit's note, with no signer yet, and shows the delivery-note screen on it
// modally.
void ShowDeliveryNote(const Visit& visit);
// "Pakbon" on the management screen: the note of the visit finished last, or a word that
// there is none yet.
void ShowLastVisitsDeliveryNote();
// "Pakbon" on the daily overview: the note of the visit (customer and day) of the
// recent-orders list's current order, when that order is finished.
void ShowListedOrdersDeliveryNote();
