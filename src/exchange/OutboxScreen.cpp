/*
 * Carries out the outbox screen's actions. Each action checks the selection, informs or asks the
 * person, calls the outbox functions and ends with Load, so the rows again match the table and the
 * folder. Across reloads the selection is kept by kind and number, because positions shift when
 * rows leave.
 */
#include "exchange/OutboxScreen.h"

#include "base/PersonPort.h"
#include "exchange/MailSender.h"
#include "exchange/OrderUpload.h"

#include <algorithm>

namespace {
bool Is(const OutboxEntry& entry, const char* state) { return entry.state == state; }

// What "Opnieuw" and "Verwijderen" cannot do to a mail in this state, or nothing.
std::optional<std::string> Busy(const OutboxEntry& mail) {
    if (Is(mail, mailstate::kClaimed) || Is(mail, mailstate::kDataOut)) return "Deze e-mail wordt nu verstuurd.";
    if (Is(mail, mailstate::kSent)) return "Deze e-mail is al verstuurd.";
    return std::nullopt;
}
}  // namespace

void TOutboxScreen::Load() {
    // A copy is taken before entries is replaced, since the old row would be gone after the
    // reload.
    const std::optional<OutboxEntry> was =
        selected >= 0 && selected < int(entries.size()) ? std::optional(entries[size_t(selected)]) : std::nullopt;
    entries = OutboxEntries();
    selected = -1;
    if (!was) return;
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const OutboxEntry& entry) {
        // Kind and number together identify a row, because an order and a mail can share a number.
        return entry.kind == was->kind && entry.number == was->number;
    });
    if (found != entries.end()) selected = int(found - entries.begin());
}

void TOutboxScreen::SendNow() {
    // The sender is woken even when no mail waits. The upload, which may ask questions, runs only
    // when the last loaded rows held an order.
    SendQueuedMailsSoon();
    const bool ordersWait = std::any_of(entries.begin(), entries.end(),
                                        [](const OutboxEntry& entry) { return entry.kind == OutboxKind::Order; });
    if (ordersWait) UploadOrders();
    Load();
}

// The pointer points into entries and is valid only until the next Load; each action uses it
// before reloading.
const OutboxEntry* TOutboxScreen::SelectedMail() const {
    if (selected < 0 || selected >= int(entries.size()) || entries[size_t(selected)].kind != OutboxKind::Mail) {
        Person().Inform("Kies eerst een e-mail in de lijst.");
        return nullptr;
    }
    return &entries[size_t(selected)];
}

void TOutboxScreen::Retry() {
    const OutboxEntry* mail = SelectedMail();
    if (!mail) return;
    if (const std::optional<std::string> busy = Busy(*mail)) {
        Person().Inform(*busy);
    } else if (Is(*mail, mailstate::kWaiting)) {
        SendQueuedMailsSoon();
    } else if (!Is(*mail, mailstate::kUnknown) ||
               Person().Ask("Deze e-mail is misschien al aangekomen. Toch nog een keer versturen?", false) ==
                   Answer::Yes) {
        // The result is not checked: when the state changed meanwhile, the reload shows what the
        // mail is now in.
        RequeueMail(*mail);
    }
    Load();
}

void TOutboxScreen::ChangeAddress(const std::string& address) {
    const OutboxEntry* mail = SelectedMail();
    if (!mail) return;
    if (!Is(*mail, mailstate::kRefused) && !Is(*mail, mailstate::kUnknown)) {
        Person().Inform("Alleen het adres van een geweigerde of onbekende e-mail kan worden gewijzigd.");
    } else if (!IsMailAddress(address)) {
        Person().Inform(NotAMailAddressText(address));
    } else if (ChangeMailAddress(*mail, address)) {
        Person().Inform("De e-mail gaat nu naar " + address + ". Met \"Opnieuw\" wordt hij verstuurd.");
    }
    Load();
}

void TOutboxScreen::Remove() {
    const OutboxEntry* mail = SelectedMail();
    if (!mail) return;
    if (const std::optional<std::string> busy = Busy(*mail)) {
        Person().Inform(*busy);
    } else if (Person().Ask("De e-mail aan " + mail->address + " (" + mail->subject +
                                ") verwijderen? Hij wordt dan niet verstuurd.",
                            false) == Answer::Yes &&
               !RemoveMail(*mail)) {
        Person().Inform("Deze e-mail wordt nu verstuurd.");
    }
    Load();
}
