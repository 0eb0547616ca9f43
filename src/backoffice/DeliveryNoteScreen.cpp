#include "backoffice/DeliveryNoteScreen.h"

#include "base/PersonPort.h"
#include "base/TextFile.h"
#include "store/SalesDM.h"

void ShowDeliveryNote(const Visit& visit) {
    TDeliveryNoteScreen screen;
    screen.note = LoadDeliveryNote(visit);
    screen.title = "ZIVO // Pakbon - " + std::to_string(visit.customer);
    if (!screen.note.customerLines.empty()) screen.title += ", " + screen.note.customerLines.front();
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
    const std::optional<LocalTime> day = list.AsDateTime("datum");
    if (list.AsInteger("status") != 1 || !day) {
        Person().Inform("Een pakbon kan alleen als de bestelling klaar gemeld is");
        return;
    }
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

void TDeliveryNoteScreen::TellSaved(const std::string& path) const {
    Person().Inform("De pakbon is opgeslagen in " + path + ".");
}

void TDeliveryNoteScreen::TellPrinted(const std::string& whyNot, const std::string& path) const {
    if (whyNot.empty()) {
        Person().Inform("De pakbon is afgedrukt en opgeslagen in " + path + ".");
    } else {
        Person().Inform(whyNot + " De pakbon is wel opgeslagen in " + path + ".");
    }
}

std::string TDeliveryNoteScreen::Shop() const {
    const std::string customer = std::to_string(note.visit.customer);
    return note.customerLines.empty() ? customer : customer + " " + note.customerLines.front();
}
