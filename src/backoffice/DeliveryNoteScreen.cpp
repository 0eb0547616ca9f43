#include "backoffice/DeliveryNoteScreen.h"

#include "base/PersonPort.h"
#include "base/TextFile.h"
#include "store/SalesDM.h"

TDeliveryNoteScreen DeliveryNoteScreen;

void TDeliveryNoteScreen::Show(const Visit& visit) {
    note = LoadDeliveryNote(visit);
    signerName.clear();
    title = "ZIVO // Pakbon - " + std::to_string(visit.customer);
    if (!note.customerLines.empty()) title += ", " + note.customerLines.front();
    Person().ShowModal(Screen::Pakbon);
}

void TDeliveryNoteScreen::ShowLastVisit() {
    const std::optional<Visit> visit = LastFinishedVisit();
    if (!visit) {
        Person().Inform("Er is nog geen klant klaar gemeld.");
        return;
    }
    Show(*visit);
}

void TDeliveryNoteScreen::ShowVisitOfListedOrder() {
    const RowList& list = DMsales->cdsDBsBestellijst;
    const std::optional<LocalTime> day = list.AsDateTime("datum");
    if (list.AsInteger("status") != 1 || !day) {
        Person().Inform("Een pakbon kan alleen als de bestelling klaar gemeld is");
        return;
    }
    Show(Visit{list.AsInteger("klantnummer"), *day});
}

Document TDeliveryNoteScreen::NoteDocument() const { return DeliveryNoteDocument(note, signerName); }

std::string TDeliveryNoteScreen::SavePath() const {
    const std::string path = DeliveryNotePath(note);
    // Saving fails on its own, with the system's text, when the folder cannot be made.
    ForceDirectories(path.substr(0, path.rfind('/')));
    return path;
}

void TDeliveryNoteScreen::TellSaved(const std::string& path) const {
    Person().Inform("De pakbon is opgeslagen in " + path + ".");
}

void TDeliveryNoteScreen::TellPrinted(bool printed, const std::string& path) const {
    if (printed) {
        Person().Inform("De pakbon is afgedrukt en opgeslagen in " + path + ".");
    } else {
        Person().Inform("Er is geen printer om op af te drukken. De pakbon is wel opgeslagen in " + path + ".");
    }
}
