// The outbox screen's logic ("Uitgaand"): what has not left the van, one row each, and
// what a person does with it: send what waits now, put a refused or unknown mail back in
// the queue (an unknown one only after a Yes), correct a mail's address, remove a mail
// that was not sent.
#pragma once

#include "exchange/Outbox.h"

#include <string>
#include <vector>

class TOutboxScreen {
public:
    // Reads the rows again, keeping the selected row where it still is.
    void Load();
    // "Nu versturen": the waiting order files through the upload, with its questions, and the
    // mails through the background sender.
    void SendNow();
    // "Opnieuw" on the selected mail.
    void Retry();
    // "Adres wijzigen": the selected refused or unknown mail goes to this address.
    void ChangeAddress(const std::string& address);
    // "Verwijderen" on the selected mail, after a question.
    void Remove();

    std::vector<OutboxEntry> entries;
    int selected = -1;  // index into entries; -1 when none
    std::string title = "ZIVO // Uitgaand";

private:
    // The selected mail; none (and the person told) when no mail is selected.
    const OutboxEntry* SelectedMail() const;
};
