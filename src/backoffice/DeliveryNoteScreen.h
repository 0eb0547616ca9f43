// The delivery-note screen's logic: which visit's note it shows, the signer's name, the
// note as it prints, where it is saved, its mail to the shop, and what the person is told
// after saving, printing or mailing. The screen draws, saves and prints the note itself
// (Qt). Each showing works on a state of its own, kept by the call that shows the screen.
#pragma once

#include "backoffice/DeliveryNote.h"
#include "base/Document.h"
#include "base/PersonPort.h"

#include <string>

class TDeliveryNoteScreen : public ModalState {
public:
    // The visit's note, with no signer yet, the shop's mail address from the customer list
    // and the title.
    void Load(const Visit& visit);
    // The note as it prints, with the signer's name under the signature.
    Document NoteDocument() const;
    // Where the note is saved; makes its day folder when that is missing.
    std::string SavePath() const;
    // Asked before a signed note already at path is saved over: true to replace it.
    bool ReplaceSignedNote(const std::string& path) const;
    void TellSaved(const std::string& path);
    // whyNot is empty when the printer took the note, else why it did not.
    void TellPrinted(const std::string& whyNot, const std::string& path);
    // Whom the note is for, as the list of saved documents shows it: "325 Jansen".
    std::string Shop() const;

    // "E-mail", first step: refuses an address that is not one, telling the person.
    bool MailAddressAccepted() const;
    // "E-mail", once a freshly signed note is saved: signedNoteSaved says whether the saved
    // note carries a signature. Queues one mail of it to mailAddress; a second one of the
    // same note only after a Yes.
    void MailNote(bool signedNoteSaved);
    // After a signed note was saved: with "Pakbon mailen na ondertekenen", and an address
    // of the shop, queues its mail unless one is queued or sent already; the next
    // TellSaved or TellPrinted says so.
    void MailBySelfAfterSigning(const std::string& path);

    DeliveryNote note;
    std::string signerName;
    std::string mailAddress;  // the field "E-mailadres"
    std::string title = "ZIVO // Pakbon";

private:
    // What the next saved or printed message adds: the mail queued by itself.
    std::string mailedBySelf_;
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
