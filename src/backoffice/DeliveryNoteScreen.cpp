/*
 * Holds the delivery-note screen's state and the messages it gives. Load fills the note, the title
 * and the shop's address once per showing. The screen then uses NoteDocument and SavePath to print
 * and save, and calls ReplaceSignedNote before it overwrites a signed note. MailBySelfAfterSigning
 * leaves a sentence in mailedBySelf_, which the next TellSaved or TellPrinted appends once and
 * then clears. Each of the three Show functions builds a fresh TDeliveryNoteScreen, so no state
 * carries over from one showing to the next.
 */
#include "backoffice/DeliveryNoteScreen.h"

#include "backoffice/DeliveryNoteMail.h"
#include "base/PersonPort.h"
#include "base/TextFile.h"
#include "context/Settings.h"
#include "store/SalesDM.h"

#include <utility>

void TDeliveryNoteScreen::Load(const Visit& visit) {
    note = LoadDeliveryNote(visit);
    // The title becomes "ZIVO // Pakbon - 325", with ", " and the shop's name added when the
    // customer is listed.
    title = "ZIVO // Pakbon - " + std::to_string(visit.customer);
    if (!note.customerLines.empty()) title += ", " + note.customerLines.front();
    mailAddress = ShopMailAddress(visit.customer);
}

void ShowDeliveryNote(const Visit& visit) {
    TDeliveryNoteScreen screen;
    screen.Load(visit);
    Person().ShowModal(Screen::Pakbon, &screen);
}

void ShowLastVisitsDeliveryNote() {
    const std::optional<Visit> visit = LastFinishedVisit();
    if (!visit) {
        Person().Inform("Er is nog geen klant klaar gemeld.");
        return;
    }
    ShowDeliveryNote(*visit);
}

void ShowListedOrdersDeliveryNote() {
    const RowList& list = DMsales->cdsDBsBestellijst;
    // The recent-orders list's current row decides. An order without a date is refused just like
    // an unfinished one (status other than 1).
    const std::optional<LocalTime> day = list.AsDateTime("datum");
    if (list.AsInteger("status") != 1 || !day) {
        Person().Inform("Een pakbon kan alleen als de bestelling klaar gemeld is");
        return;
    }
    // The visit is the order's customer together with the order's date-time as its moment.
    ShowDeliveryNote(Visit{list.AsInteger("klantnummer"), *day});
}

Document TDeliveryNoteScreen::NoteDocument() const { return DeliveryNoteDocument(note, signerName); }

std::string TDeliveryNoteScreen::SavePath() const {
    const std::string path = DeliveryNotePath(note);
    // Saving fails on its own, with the system's text, when the folder cannot be made.
    ForceDirectories(path.substr(0, path.rfind('/')));
    return path;
}

bool TDeliveryNoteScreen::ReplaceSignedNote(const std::string& path) const {
    return Person().Ask("Er staat al een getekende pakbon " + path + ". Weet u zeker dat u die wilt vervangen?",
                        false) == Answer::Yes;
}

void TDeliveryNoteScreen::TellSaved(const std::string& path) {
    // std::exchange returns the pending mail sentence and leaves it empty, so a self-queued mail
    // is reported in exactly one message.
    Person().Inform("De pakbon is opgeslagen in " + path + "." + std::exchange(mailedBySelf_, ""));
}

void TDeliveryNoteScreen::TellPrinted(const std::string& whyNot, const std::string& path) {
    if (whyNot.empty()) {
        Person().Inform("De pakbon is afgedrukt en opgeslagen in " + path + "." + std::exchange(mailedBySelf_, ""));
    } else {
        Person().Inform(whyNot + " De pakbon is wel opgeslagen in " + path + "." + std::exchange(mailedBySelf_, ""));
    }
}

bool TDeliveryNoteScreen::MailAddressAccepted() const {
    if (IsMailAddress(mailAddress)) return true;
    Person().Inform(NotAMailAddressText(mailAddress) + kNothingQueued);
    return false;
}

void TDeliveryNoteScreen::MailNote(bool signedNoteSaved) {
    if (!signedNoteSaved) {
        Person().Inform(
            "De pakbon is nog niet getekend. Laat hem eerst tekenen: alleen een getekende pakbon wordt gemaild.");
        return;
    }
    const std::string path = DeliveryNotePath(note);
    // The second mail of the same note goes only after an explicit Yes.
    if (MailQueuedFor(path) &&
        Person().Ask("Deze pakbon is al in de wachtrij of verstuurd. Nog een keer e-mailen?", false) != Answer::Yes)
        return;
    QueueMail(DeliveryNoteMail(note, path, mailAddress));
    Person().Inform("De pakbon gaat per e-mail naar " + mailAddress +
                    ". Bij \"Uitgaand\" in het hoofdmenu is te zien of hij verstuurd is.");
}

void TDeliveryNoteScreen::MailBySelfAfterSigning(const std::string& path) {
    // Nothing is queued and nothing is added to the next message when the setting is off, when the
    // address is not a valid one, or when a mail of this path is already queued or sent.
    if (!Settings.mailSignedDeliveryNote || !IsMailAddress(mailAddress) || MailQueuedFor(path)) return;
    try {
        QueueMail(DeliveryNoteMail(note, path, mailAddress));
        mailedBySelf_ = " Hij gaat ook per e-mail naar " + mailAddress + ".";
    } catch (const std::exception& error) {
        // The note is saved all the same; the person learns why no mail goes.
        mailedBySelf_ = std::string(" Mailen lukte niet: ") + error.what();
    }
}

std::string TDeliveryNoteScreen::Shop() const {
    const std::string customer = std::to_string(note.visit.customer);
    // Gives "325 Jansen" for a listed customer, or just "325" for an unlisted one.
    return note.customerLines.empty() ? customer : customer + " " + note.customerLines.front();
}
