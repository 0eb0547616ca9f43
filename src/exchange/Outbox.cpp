/*
 * Builds the outbox's rows and carries out a person's actions on queued mails. Order rows come
 * from the bestel folder, kept only for orders the database lists as finished and not uploaded,
 * with their state read from the upload marker or from a renamed file. Mail rows come from the
 * uitgaandemail table. Queuing writes the message file before its row, removes the file again when
 * the row cannot be inserted, and then wakes the background sender. Requeue, address change and
 * removal act only while the row's state still matches their SQL condition; otherwise they return
 * false and change nothing.
 */
#include "exchange/Outbox.h"

#include "base/Clock.h"
#include "base/TextFile.h"
#include "base/WholeNumber.h"
#include "context/DayLog.h"
#include "context/Settings.h"
#include "exchange/MailSender.h"
#include "exchange/OrderUpload.h"
#include "store/SalesDM.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

namespace {
// The file name of an order file accepted by the web shop whose acceptance could be
// recorded nowhere: the upload renamed it so that no later upload sends it.
constexpr std::string_view kAcceptedOrderFile = ".xml.aangenomen";

// Looks the field up by name on each call, then reads that row's text.
std::string Cell(const RowData& data, size_t row, const char* field) {
    return std::string(data.Text(row, size_t(data.FieldIndex(field))));
}

// For example, hour 9 and minute 5 give "09:05" after the date. The eight-byte buffer holds
// "hh:mm" and its terminator.
std::string DayAndTime(const LocalTime& t) {
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", t.hour, t.minute);
    return FormatDmy(t) + " " + time;
}

// Empty when the column is null or does not parse, so a row without a moment shows a blank cell.
std::string DatabaseDayAndTime(const std::string& moment) {
    const std::optional<LocalTime> parsed = ParseDatabaseDateTime(moment);
    return parsed ? DayAndTime(*parsed) : "";
}

// When the file was last written, as "dd-mm-yyyy hh:mm"; empty when it is not there.
std::string FileMoment(const std::string& path) {
    // A file that stat cannot reach, such as an absent marker, gives an empty moment rather than
    // an error.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return "";
    tm local{};
    ::localtime_r(&status.st_mtime, &local);
    // tm_year counts from 1900 and tm_mon from 0, so tm_mon 0 becomes month 1. Seconds are not
    // shown and are passed as 0.
    return DayAndTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, 0});
}

// An upload date of '2000-01-01' counts as not uploaded, the same as null. A number that does not
// parse is kept as 0.
std::set<int> OrdersNotUploaded() {
    const RowData data = DMsales->DBsales.Query(
        "select bestelnummer from bestelling where status=1 and ifnull(uploaddatum,'2000-01-01')='2000-01-01'");
    std::set<int> orders;
    for (size_t row = 0; row < data.RowCount(); ++row)
        orders.insert(WholeNumber(Cell(data, row, "bestelnummer")).value_or(0));
    return orders;
}

// A renamed file means accepted but not recorded, whatever the marker says. The state is also the
// text shown. The last attempt is the marker's write time, blank when there is no marker.
OutboxEntry OrderEntry(int number, bool renamedAway) {
    const std::string nr = std::to_string(number);
    OutboxEntry entry;
    entry.kind = OutboxKind::Order;
    entry.number = number;
    entry.state = "wacht";
    entry.soort = "Bestelling";
    entry.what = nr;
    switch (renamedAway ? OrderFileState::AcceptedNotRecorded : WaitingOrderFileState(nr)) {
        case OrderFileState::Waiting:
            break;
        case OrderFileState::SentWithoutAnswer:
            entry.state = "onbekend";
            break;
        case OrderFileState::AcceptedNotRecorded:
            entry.state = "aangenomen";
            break;
    }
    entry.status = entry.state;
    entry.lastAttempt = FileMoment(UploadMarkerPath(nr));
    return entry;
}

// The order files in the bestel folder of orders that are finished and not uploaded.
std::vector<OutboxEntry> OrderEntries() {
    const std::set<int> notUploaded = OrdersNotUploaded();
    // A map, so each order gets one row and the rows come out in number order.
    std::map<int, bool> files;  // order number, renamed away after an unrecorded acceptance
    std::error_code error;
    // An iteration error ends the loop quietly: the rows found up to then are shown, and a missing
    // folder shows no orders.
    for (std::filesystem::directory_iterator entry(BestelFolder(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const bool renamed = name.ends_with(kAcceptedOrderFile);
        if (!renamed && !name.ends_with(".xml")) continue;
        // The number is the part of the name before the first dot, so both "12.xml" and
        // "12.xml.aangenomen" give 12.
        const std::optional<int> number = WholeNumber(std::string_view(name).substr(0, name.find('.')));
        // When both files of an order are there, the OR keeps renamed true, whichever file the
        // folder lists first.
        if (number && notUploaded.contains(*number)) files[*number] = files[*number] || renamed;
    }
    std::vector<OutboxEntry> entries;
    for (const auto& [number, renamed] : files) entries.push_back(OrderEntry(number, renamed));
    return entries;
}

std::string MailStatus(const std::string& state, const std::string& reply, const std::string& sent) {
    // Both sender states in which the mail is under way show as "bezig".
    if (state == mailstate::kClaimed || state == mailstate::kDataOut) return "bezig";
    if (state == mailstate::kRefused) return "geweigerd: " + reply;
    if (state == mailstate::kSent) {
        const std::string moment = DatabaseDayAndTime(sent);
        // Only the time is kept: "dd-mm-yyyy hh:mm" becomes "hh:mm". When the moment is empty,
        // find gives npos, npos + 1 wraps to 0 and substr gives "", so the text is just "verstuurd
        // ".
        return "verstuurd " + moment.substr(moment.find(' ') + 1);
    }
    return state;
}

std::vector<OutboxEntry> MailEntries() {
    // An account that could not make the mail table has no mails: the orders still show.
    if (DMsales->missingTables.Lacks("uitgaandemail")) return {};
    // Every unsent mail is listed, and a sent one only on the day it left. Ordering by mail number
    // keeps queue order.
    const RowData data = DMsales->DBsales.Query(
        "select mailnummer,aan,onderwerp,status,pogingen,laatstepoging,ifnull(antwoord,'') as antwoord,verstuurd"
        " from uitgaandemail where status<>'verstuurd' or verstuurd>=curdate() order by mailnummer");
    std::vector<OutboxEntry> entries;
    for (size_t row = 0; row < data.RowCount(); ++row) {
        OutboxEntry entry;
        entry.number = WholeNumber(Cell(data, row, "mailnummer")).value_or(0);
        entry.state = Cell(data, row, "status");
        entry.soort = "E-mail";
        entry.address = Cell(data, row, "aan");
        entry.subject = Cell(data, row, "onderwerp");
        entry.what = entry.address + ", " + entry.subject;
        entry.status = MailStatus(entry.state, Cell(data, row, "antwoord"), Cell(data, row, "verstuurd"));
        entry.attempts = Cell(data, row, "pogingen");
        entry.lastAttempt = DatabaseDayAndTime(Cell(data, row, "laatstepoging"));
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string MessagePath(const std::string& file) { return OutboxFolderIn(Settings.ExeFolder) + "/" + file; }

std::string MessageFileOf(int number) {
    const RowData data =
        DMsales->DBsales.Query("select bestand from uitgaandemail where mailnummer=" + std::to_string(number));
    // Throws when the row is gone, so the caller learns of it before touching any file.
    if (data.RowCount() == 0) throw std::runtime_error("E-mail " + std::to_string(number) + " is er niet meer");
    return MessagePath(Cell(data, 0, "bestand"));
}

// A refused or unknown mail is left alone by the sender, so a person may change it.
const std::string kRefusedOrUnknown =
    std::string(" and status in ('") + mailstate::kRefused + "','" + mailstate::kUnknown + "')";
}  // namespace

// The leading space lets this be appended directly after a full sentence.
const std::string kNothingQueued = " Er is niets in de wachtrij gezet.";

std::string NotAMailAddressText(const std::string& address) {
    return "Het e-mailadres \"" + address + "\" is niet goed: het moet de vorm naam@domein.nl hebben.";
}

// Both addresses are checked before anything is written, so a refused mail leaves neither a file
// nor a row.
int QueueMail(const OutgoingMail& mail) {
    if (!IsMailAddress(Settings.mailSender))
        throw std::runtime_error(
            "Er is geen geldige afzender ingesteld (Beheer - Instellingen - E-mail instellingen)." + kNothingQueued);
    if (!IsMailAddress(mail.to)) throw std::invalid_argument(NotAMailAddressText(mail.to) + kNothingQueued);
    const std::string messageId = NewMessageId(Settings.mailSender);
    const std::string message = ComposeMail(
        {Settings.mailSender, Settings.companyName, mail.to, mail.subject, mail.text, mail.attachment}, messageId);
    // The file is named after the Message-ID without its first character, up to the '@':
    // "<abc@host>" gives "abc.eml".
    const std::string file = messageId.substr(1, messageId.find('@') - 1) + ".eml";
    ForceDirectories(OutboxFolderIn(Settings.ExeFolder));
    WriteFileBytes(MessagePath(file), message, true);
    // When the row cannot be inserted, the file written above is removed before rethrowing, so no
    // message file is left without its row.
    try {
        DMsales->DBsales.Execute(
            "insert into uitgaandemail (messageid,bestand,document,van,aan,onderwerp,status,aangemaakt)"
            " values(:messageid,:bestand,:document,:van,:aan,:onderwerp,'wacht',now())",
            {SqlValue::Str(messageId), SqlValue::Str(file), SqlValue::Str(mail.document),
             SqlValue::Str(Settings.mailSender), SqlValue::Str(mail.to), SqlValue::Str(mail.subject)});
    } catch (const std::exception&) {
        RemoveFile(MessagePath(file));
        throw;
    }
    // The number is read back by the unique Message-ID. Should no row be found, the result is 0.
    const RowData queued = DMsales->DBsales.Query("select mailnummer from uitgaandemail where messageid=:messageid",
                                                  {SqlValue::Str(messageId)});
    AppendDayLog(MailLogLine(mail.to, "in de wachtrij gezet", mail.subject));
    SendQueuedMailsSoon();
    return WholeNumber(Cell(queued, 0, "mailnummer")).value_or(0);
}

// Any status counts, sent mails included, so a second mail of the same document is noticed.
bool MailQueuedFor(const std::string& document) {
    return DMsales->DBsales
               .Query("select 1 from uitgaandemail where document=:document limit 1", {SqlValue::Str(document)})
               .RowCount() > 0;
}

std::vector<OutboxEntry> OutboxEntries() {
    std::vector<OutboxEntry> entries = OrderEntries();
    std::vector<OutboxEntry> mails = MailEntries();
    entries.insert(entries.end(), mails.begin(), mails.end());
    return entries;
}

int NotLeftCount(const std::vector<OutboxEntry>& entries) {
    // Mails that left today are shown but are not counted as waiting.
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [](const OutboxEntry& entry) { return entry.state != mailstate::kSent; }));
}

std::string OutboxCaption(int notLeft) {
    return notLeft == 0 ? "Uitgaand" : "Uitgaand (" + std::to_string(notLeft) + ")";
}

bool RequeueMail(const OutboxEntry& mail) {
    const uint64_t changed = DMsales->DBsales.Execute(
        "update uitgaandemail set status='wacht' where mailnummer=" + std::to_string(mail.number) + kRefusedOrUnknown);
    // No changed row means the mail left the refused or unknown state (or is gone): nothing is
    // logged and the sender is not woken.
    if (changed == 0) return false;
    AppendDayLog(MailLogLine(mail.address, "opnieuw in de wachtrij gezet", mail.subject));
    SendQueuedMailsSoon();
    return true;
}

bool ChangeMailAddress(const OutboxEntry& mail, const std::string& address) {
    // Throws before any state check, so a bad address never touches the file or the row.
    if (!IsMailAddress(address)) throw std::invalid_argument(NotAMailAddressText(address));
    const RowData state = DMsales->DBsales.Query(
        "select 1 from uitgaandemail where mailnummer=" + std::to_string(mail.number) + kRefusedOrUnknown);
    if (state.RowCount() == 0) return false;
    const std::string path = MessageFileOf(mail.number);
    // The message file is rewritten before the row, so the file on disk carries the new recipient
    // by the time the row names it.
    WriteFileBytes(path, WithRecipient(ReadFileBytes(path), address), true);
    DMsales->DBsales.Execute("update uitgaandemail set aan=:aan where mailnummer=" + std::to_string(mail.number),
                             {SqlValue::Str(address)});
    // The log line names the old address from the entry and the new one.
    AppendDayLog(MailLogLine(mail.address, "gaat nu naar " + address, mail.subject));
    return true;
}

bool RemoveMail(const OutboxEntry& mail) {
    // The path is read while the row still exists; after the delete it could not be found.
    const std::string path = MessageFileOf(mail.number);
    const uint64_t removed =
        DMsales->DBsales.Execute("delete from uitgaandemail where mailnummer=" + std::to_string(mail.number) +
                                 " and status in ('wacht','geweigerd','onbekend')");
    // The status condition on the delete leaves a mail the sender has claimed or sent; in that
    // case its file stays too.
    if (removed == 0) return false;
    RemoveFile(path);
    AppendDayLog(MailLogLine(mail.address, "verwijderd", mail.subject));
    return true;
}
