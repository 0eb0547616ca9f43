// The outbox: what has still to leave the van. The order files that wait for the web shop
// (their states come from the upload's markers) and the mails, queued here: each mail is a
// message file in bestel/uitgaand and a row of uitgaandemail, both on disk before
// anything of it is sent, with its Message-ID fixed in the file. The background sender
// (exchange/MailSender.h) sends it; a person's actions here put a mail back in the queue,
// correct its address or remove it.
#pragma once

#include "exchange/MailMessage.h"
#include "exchange/MailStates.h"

#include <string>
#include <vector>

struct OutgoingMail {
    std::string to;
    std::string subject;
    std::string text;
    MailAttachment attachment;
    // What the mail carries (the delivery note's path), so that a second mail of it is noticed.
    std::string document;
};

// Queues the mail from Afzender of the settings: the message file first, then its row,
// then the day-log line; the sender is woken. Returns the mail's number. Throws when the
// settings have no valid sender or the address is not one (nothing is queued then).
int QueueMail(const OutgoingMail& mail);

// Whether a mail of this document is queued, being sent or sent.
bool MailQueuedFor(const std::string& document);

// "Het e-mailadres ... is niet goed ..." for an address IsMailAddress refuses; the person
// is told, with kNothingQueued where a mail was to be queued.
std::string NotAMailAddressText(const std::string& address);
extern const std::string kNothingQueued;

enum class OutboxKind { Order, Mail };

// One row of what has not left the van (or a mail that left it today).
struct OutboxEntry {
    OutboxKind kind = OutboxKind::Mail;
    int number = 0;        // the order's or the mail's number
    std::string state;     // a mail's mailstate; for an order "wacht", "onbekend" or "aangenomen"
    std::string soort;     // "Bestelling" or "E-mail"
    std::string what;      // the order number, or the address and subject
    std::string status;    // as shown: "wacht", "bezig", "geweigerd: 550 ...", "verstuurd 14:05"
    std::string attempts;  // empty for an order
    std::string lastAttempt;
    std::string address;  // a mail's
    std::string subject;  // a mail's
};

// The order files of finished, not yet uploaded orders, in number order, then every mail
// not sent and every mail sent today, in the order they were queued.
std::vector<OutboxEntry> OutboxEntries();
// How many of them have not left the van.
int NotLeftCount(const std::vector<OutboxEntry>& entries);
// "Uitgaand (3)", or "Uitgaand" when nothing waits.
std::string OutboxCaption(int notLeft);

// A refused or unknown mail back in the queue; false when it was in another state.
bool RequeueMail(const OutboxEntry& mail);
// A refused or unknown mail to another address: its message file and its row. False when it
// was in another state.
bool ChangeMailAddress(const OutboxEntry& mail, const std::string& address);
// Removes a mail that was not sent, row and file; false when it is being sent or was sent.
bool RemoveMail(const OutboxEntry& mail);
