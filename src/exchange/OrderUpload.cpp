#include "exchange/OrderUpload.h"

#include "base/Clock.h"
#include "base/Errors.h"
#include "base/PersonPort.h"
#include "base/SplitAtSeparator.h"
#include "base/TextFile.h"
#include "base/WholeNumber.h"
#include "context/DayLog.h"
#include "context/OrderList.h"
#include "context/Settings.h"
#include "exchange/OrderFiles.h"
#include "exchange/UploadAnswer.h"
#include "net/WebClient.h"
#include "store/SalesDM.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {
constexpr const char* kOrderExtension = ".xml";

int RequireOrderNumber(const std::string& nr) {
    std::optional<int> number = WholeNumber(nr);
    if (!number) throw std::invalid_argument("'" + nr + "' is geen bestelnummer");
    return *number;
}

std::string AnswerFileName(const std::string& nr) { return nr + "response.xml"; }

const std::string kNotUploaded = "ifnull(uploaddatum,'2000-01-01')='2000-01-01'";

std::string WaitingFilePath(const std::string& nr) { return BestelFolder() + "/" + nr + kOrderExtension; }

// True when the order is finished and has no upload moment yet; the order list then holds it.
bool IsWaitingForUpload(OrderListScope& orderList, int number) {
    orderList.Narrow(" where bestelnummer=" + std::to_string(number) + " and status=1 and " + kNotUploaded);
    return !DMsales->cdsDBsBestel.IsEmpty();
}

// The upload moment is the moment the web shop took the order: now, or the moment its
// marker kept when it could not be recorded then.
void MarkUploaded(int number, const std::optional<LocalTime>& accepted = std::nullopt) {
    TDMsales& dm = *DMsales;
    dm.ResetQueryTrans();
    dm.DBsQueryTrans.Add("update bestelling set uploaddatum=" +
                         (accepted ? "'" + FormatDatabaseDateTime(*accepted) + "'" : std::string("now()")) +
                         " where bestelnummer=" + std::to_string(number));
    dm.DBsQueryTrans.ExecSQL();
}

void ShowAndLog(const std::string& text) {
    AppendDayLog(text);
    Person().Inform(text);
}

// For what must reach the person even when the day log cannot be written.
void ShowAndTryToLog(const std::string& text) {
    try {
        AppendDayLog(text);
    } catch (const std::exception&) {
        // The box below still tells it.
    }
    Person().Inform(text);
}

// The marker of an order on its way to the web shop (see the header): empty while the
// web shop may or may not have the order, "aangenomen" and the moment it took the order
// ("yyyy-mm-dd hh:mm:ss") once it did but the upload moment could not be recorded.
std::string SendingMarkPath(const std::string& nr) { return BestelFolder() + "/" + nr + ".onderweg"; }
const std::string kAcceptedMark = "aangenomen";
// On disk before the order goes out, so that not even a power cut loses it.
void MarkSending(const std::string& nr) { CreateFileDurably(SendingMarkPath(nr)); }
void MarkAccepted(const std::string& nr, const LocalTime& accepted) {
    WriteFileBytes(SendingMarkPath(nr), JoinLines({kAcceptedMark, FormatDatabaseDateTime(accepted)}));
}
void ForgetSending(const std::string& nr) { RemoveFile(SendingMarkPath(nr)); }

struct Marker {
    enum class Kind { None, Sent, Accepted } kind = Kind::None;
    LocalTime accepted;  // when the web shop took the order
};
Marker MarkerOf(const std::string& nr) {
    const std::string path = SendingMarkPath(nr);
    if (!FileExists(path)) return {};
    const std::string text = ReadFileBytes(path);
    const std::vector<std::string_view> lines = TextLines(text);
    if (lines.empty() || lines[0] != kAcceptedMark) return {Marker::Kind::Sent, {}};
    // A marker of an earlier version holds no moment: the moment it is read is the nearest known.
    const std::optional<LocalTime> accepted =
        lines.size() > 1 ? ParseDatabaseDateTime(std::string(lines[1])) : std::nullopt;
    return {Marker::Kind::Accepted, accepted.value_or(LocalNow())};
}

// "Jansen Utrecht" of the customer, or nothing when the customer list does not know it.
std::optional<std::string> CustomerNameAndPlace(int customer) {
    TDMsales& dm = *DMsales;
    TDMsales::CloseList(dm.cdsDBsKlant);
    dm.DBsKlant.ClearParams();
    dm.DBsKlant.SetLine(8, "where klantnummer= " + std::to_string(customer));
    TDMsales::OpenList(dm.cdsDBsKlant);
    std::optional<std::string> text;
    if (!dm.cdsDBsKlant.IsEmpty())
        text = dm.cdsDBsKlant.AsString("achternaam") + " " + dm.cdsDBsKlant.AsString("plaats");
    TDMsales::CloseList(dm.cdsDBsKlant);
    return text;
}

// "Bestelling 123 van klant 325, Jansen Utrecht" for the current order of the order list.
std::string OrderAndCustomer(const std::optional<std::string>& nameAndPlace) {
    const RowList& order = DMsales->cdsDBsBestel;
    return "Bestelling " + order.AsString("bestelnummer") + " van klant " + order.AsString("klantnummer") +
           (nameAndPlace ? ", " + *nameAndPlace : "");
}

// An earlier send of the order went out without an answer: the web shop may have it.
// REQUIRES: the order list holds the order.
bool ConfirmResend(const std::string& nr) {
    const std::string question =
        OrderAndCustomer(CustomerNameAndPlace(DMsales->cdsDBsBestel.AsInteger("klantnummer"))) +
        " is al eens verstuurd, maar de webshop heeft daar niet op geantwoord. Mogelijk heeft de webshop deze "
        "bestelling al; dat is te zien met \"Check webshop\" bij Beheer - Overzicht. Bestelling " +
        nr + " opnieuw versturen?";
    if (Person().Ask(question, false) == Answer::Yes) return true;
    AppendDayLog("Bestelling " + nr +
                 " niet opnieuw verstuurd: mogelijk heeft de webshop deze al. Het bestand blijft "
                 "wachten.");
    return false;
}

const std::string kRecordedNextTime = " De volgende upload legt het vast, zonder de bestelling opnieuw te versturen.";

std::string NotRecordedText(const std::string& nr, const std::exception& error) {
    return "Bestelling " + nr + " is door de webshop aangenomen, maar dat kon niet worden vastgelegd (" + error.what() +
           ").";
}

// The web shop took the order but its upload moment cannot be written. The marker says
// so, and the next upload records the order without sending it. Where not even the
// marker can be written, the file leaves the waiting pattern so that no later upload
// sends it. Returns what the person is to be told.
std::string KeepFromSendingAgain(const std::string& nr, const LocalTime& accepted, const std::exception& error) {
    try {
        MarkAccepted(nr, accepted);
        return NotRecordedText(nr, error) + kRecordedNextTime;
    } catch (const FileError&) {
        // The file is kept from the next upload instead.
    }
    const std::string waiting = WaitingFilePath(nr);
    std::string renamed;
    try {
        MoveFileNoReplace(waiting, waiting + ".aangenomen");
        renamed = " Het bestand heet nu " + waiting + ".aangenomen.";
    } catch (const std::exception&) {
        // The marker still keeps the next upload from sending it unasked.
    }
    return NotRecordedText(nr, error) + renamed + " Verstuur bestelling " + nr + " niet nog eens!";
}

// A failure after the web shop took the order is never passed over in silence.
void ReportHandlingFailure(const std::string& nr, const std::exception& error) {
    ShowAndTryToLog("Fout bij afhandelen van ge-uploade bestelling " + nr + ": " + error.what());
}

void SaveAnswer(const std::string& nr, const std::string& answer) {
    WriteFileBytes(EnsureTodayFolder() + "/" + AnswerFileName(nr), answer, true);
}

// The upload moment first; then the day-log line, the answer and the marker. When the
// upload moment cannot be recorded, the order is kept from being sent again first.
UploadResult RecordAcceptance(const std::string& nr, const std::string& path, const std::string& answer) {
    const LocalTime accepted = LocalNow();
    try {
        MarkUploaded(RequireOrderNumber(nr));
    } catch (const std::exception& error) {
        const std::string told = KeepFromSendingAgain(nr, accepted, error);
        try {
            AppendDayLog("Upload gelukt van " + path);
            SaveAnswer(nr, answer);
        } catch (const std::exception&) {
            // What matters is told below; the answer check then finds no answer.
        }
        ShowAndTryToLog(told);
        return UploadResult::NotRecorded;
    }
    try {
        AppendDayLog("Upload gelukt van " + path);
        SaveAnswer(nr, answer);
        ForgetSending(nr);
    } catch (const std::exception& error) {
        ReportHandlingFailure(nr, error);
    }
    return UploadResult::Recorded;
}

// The web shop took the order at an earlier upload, but its upload moment could not be
// recorded then: that is done now, and the order is not sent again. True when recorded.
bool RecordEarlierAcceptance(const std::string& nr, int number, const LocalTime& accepted) {
    try {
        MarkUploaded(number, accepted);
    } catch (const std::exception& error) {
        ShowAndTryToLog(NotRecordedText(nr, error) + kRecordedNextTime);
        return false;
    }
    try {
        AppendDayLog("Bestelling " + nr + " was al door de webshop aangenomen; dat is nu vastgelegd.");
    } catch (const std::exception& error) {
        ReportHandlingFailure(nr, error);
    }
    return true;
}

// How a send ended, as far as the van can know.
enum class SendOutcome { Accepted, NotReceived, Unknown };

// Only an answer that says the order was not carried out proves that the web shop does
// not have it: a refusal (4xx), or a 307 or 308 that was not followed. After any other
// answer (a failing gateway, a redirect after which the order may well be in, an
// accepting answer that broke off) or none at all, the web shop may have it.
SendOutcome OutcomeOf(const HttpAnswer& answer) {
    if (!answer.failed && answer.status == 200) return SendOutcome::Accepted;
    if (!answer.requestSent) return SendOutcome::NotReceived;
    const long status = answer.status;
    if ((status >= 400 && status < 500) || status == 307 || status == 308) return SendOutcome::NotReceived;
    return SendOutcome::Unknown;
}

// Moves the file without ever replacing one of the same name (an earlier upload in the
// same minute): that keeps the copy that was sent, and this move fails instead.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
    // The order file carries the web token.
    ::chmod(from.c_str(), 0600);
    try {
        MoveFileNoReplace(from, to);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

// Files an uploaded (or earlier uploaded) order file in today's folder under its
// time-stamped name; a refused move is reported, the file then stays for the next upload.
void FileAwayOrderFile(const std::string& name) {
    const LocalTime now = LocalNow();
    const std::string newName =
        name.substr(0, name.size() - std::string(kOrderExtension).size()) + FormatStamp12(now) + kOrderExtension;
    const std::string from = BestelFolder() + "/" + name;
    if (MoveWithoutReplacing(from, EnsureTodayFolder() + "/" + newName)) return;
    ShowAndLog("Bestelbestand " + from + " wilde niet verplaatsen naar " + FormatYmd(now) + "/" + newName +
               " en wordt daardoor mogelijk meerdere malen ge-upload!");
}

// Sends the order when it waits for its upload. True when its file is to be filed away
// now: the order was uploaded earlier, or just now and recorded.
bool SendIfWaiting(OrderListScope& orderList, const std::string& nr, int number) {
    if (!IsWaitingForUpload(orderList, number)) {
        AppendDayLog("Bestelling " + nr + " was al eens ge-upload.");
        return true;
    }
    const Marker marker = MarkerOf(nr);
    if (marker.kind == Marker::Kind::Accepted) return RecordEarlierAcceptance(nr, number, marker.accepted);
    if (marker.kind == Marker::Kind::Sent && !ConfirmResend(nr)) return false;
    switch (UploadOrderFile(nr)) {
        case UploadResult::Recorded:
            return true;
        case UploadResult::NotRecorded:
            return false;
        case UploadResult::NotAccepted:
            break;
    }
    AppendDayLog("Fout met uploaden bestelling " + nr + ": " + IdHTTP().LastAnswer().statusLine);
    if (MarkerOf(nr).kind == Marker::Kind::Sent)
        AppendDayLog("Bestelling " + nr +
                     " is mogelijk toch bij de webshop aangekomen: de volgende upload vraagt "
                     "eerst of hij opnieuw verstuurd moet worden.");
    return false;
}

struct OrderLine {
    std::string apn;
    int aantal = 0;
};

// The current order's lines in list order, read from the line list's snapshot.
std::vector<OrderLine> CurrentOrderLines() {
    std::vector<OrderLine> lines;
    const RowList& list = DMsales->cdsDBsBestelitems;
    if (!list.Active()) return lines;
    const RowData& data = list.Data();
    const int apn = data.FieldIndex("apn");
    const int aantal = data.FieldIndex("aantal");
    for (size_t row = 0; row < data.RowCount(); ++row)
        lines.push_back(
            {std::string(data.Text(row, apn)), WholeNumber(std::string(data.Text(row, aantal))).value_or(0)});
    return lines;
}

// The saved answer to order nr: today's, else the one of the order's upload day. Empty
// with the path it looked for last when neither exists.
struct AnswerLocation {
    std::string path;
    bool found = false;
};

AnswerLocation FindAnswer(const std::string& nr) {
    const std::string today = TodayFolder() + "/" + AnswerFileName(nr);
    if (FileExists(today)) return {today, true};
    std::string day = FormatYmd(LocalNow());
    const RowList& orders = DMsales->cdsDBsBestel;
    if (!orders.IsEmpty()) {
        if (std::optional<LocalTime> uploaded = orders.AsDateTime("uploaddatum")) day = FormatYmd(*uploaded);
    }
    const std::string path = DayFolderFor(day) + "/" + AnswerFileName(nr);
    return {path, FileExists(path)};
}

// Compares one product of the answer with the order and notes what differs.
void CompareProduct(const std::string& sku, long long quantity, const std::vector<OrderLine>& lines,
                    std::vector<std::string>& messages) {
    const std::optional<int> code = WholeNumber(sku);
    if (!code) throw std::runtime_error("Artikelcode '" + sku + "' in het antwoord is geen geheel getal");
    for (const OrderLine& line : lines) {
        if (WholeNumber(line.apn) != code) continue;
        if (quantity != line.aantal) {
            const std::string text =
                "Van APN " + line.apn + " is niet het juiste aantal in de webshop-order geplaatst!";
            Person().Inform(text);
            messages.push_back(text);
        }
        return;
    }
    const std::string text = "Leverancierproductcode " + sku + " zit wel in de webshop-response maar niet in de order";
    Person().Inform(text + "!");
    messages.push_back(text);
}

// Compares the saved answer to order nr with the lines the line list holds (see
// CheckUploadResponse).
void CompareAnswerWithOrder(const std::string& nr, const AnswerLocation& answer) {
    if (!answer.found) {
        AppendDayLog("Response voor bestelnr " + nr + " (" + answer.path + ") niet gevonden");
        return;
    }
    const std::vector<OrderLine> lines = CurrentOrderLines();
    std::vector<std::string> messages;
    std::set<std::string> seen;
    for (const AnswerProduct& product : ReadAnswerProducts(ReadFileBytes(answer.path))) {
        CompareProduct(product.sku, product.quantity, lines, messages);
        seen.insert(product.sku);
    }
    for (const OrderLine& line : lines) {
        if (seen.contains(line.apn)) continue;
        const std::string text = "APN " + line.apn + " is niet in de webshop-order geplaatst!";
        Person().Inform(text);
        messages.push_back(text);
    }
    if (messages.empty()) {
        AppendDayLog("Bestelnr " + nr + " succesvol ge-upload");
        return;
    }
    WriteFileBytes(EnsureTodayFolder() + "/" + nr + "responseLog" + FormatStamp12(LocalNow()) + ".txt",
                   JoinLines(messages));
    AppendDayLog("Meldingen bij bestelnr " + nr + " staan in de logfile");
}

// Whether the order list holds order `number` alone, as IsWaitingForUpload read it.
bool OrderListHolds(int number) {
    const RowList& orders = DMsales->cdsDBsBestel;
    return orders.Active() && orders.RecordCount() == 1 && orders.AsInteger("bestelnummer") == number;
}

void HandleWaitingFile(OrderListScope& orderList, const std::string& name) {
    const std::string nr = SplitAtSeparator(name, ".").head;
    const std::optional<int> number = WholeNumber(nr);
    if (!number) return;
    try {
        if (!SendIfWaiting(orderList, nr, *number)) return;
    } catch (const std::exception&) {
        // Before any acceptance: a failing statement or file ends this entry only, and
        // the file waits for the next upload.
        return;
    }
    try {
        ForgetSending(nr);
        FileAwayOrderFile(name);
        try {
            // Sending changed nothing of the order but its upload moment, which only tells
            // where to look for an answer that today's folder lacks: with the answer there,
            // the order as the list read it before sending is the order as it stands.
            const std::string today = TodayFolder() + "/" + AnswerFileName(nr);
            if (OrderListHolds(*number) && FileExists(today)) {
                CompareAnswerWithOrder(nr, {today, true});
            } else {
                ReopenOrderList("where bestelnummer= " + std::to_string(*number));
                CompareAnswerWithOrder(nr, FindAnswer(nr));
            }
        } catch (const std::exception&) {
            ShowAndLog("Het antwoord van de webshop op bestelling " + BestelFolder() + "/" + name +
                       " wilde niet goed verwerken");
        }
    } catch (const std::exception& error) {
        ReportHandlingFailure(nr, error);
    }
}

void ReportCustomersWithOpenOrders() {
    TDMsales& dm = *DMsales;
    dm.ResetQueryMax();
    dm.DBsQueryMax.Add("select distinct(klantnummer) as 'max' from bestelling where status=0");
    dm.DBsQueryMax.Open();
    const RowData rows = dm.DBsQueryMax.TakeResult();
    for (size_t row = 0; row < rows.RowCount(); ++row) {
        const std::string text = "Van klantnummer " + std::string(rows.Text(row, 0)) + " staan nog bestellingen open.";
        Person().Inform(text);
        AppendDayLog(text);
    }
    dm.DBsQueryMax.Close();
}

void ReportFirstOrderNotUploaded(OrderListScope& orderList) {
    orderList.Narrow(" where status=1 and " + kNotUploaded);
    const RowList& orders = DMsales->cdsDBsBestel;
    if (orders.IsEmpty()) return;
    const std::optional<std::string> customer = CustomerNameAndPlace(orders.AsInteger("klantnummer"));
    const std::string text = (customer ? OrderAndCustomer(customer) : "Bestelling " + orders.AsString("bestelnummer")) +
                             " is nog niet ge-upload!";
    AppendDayLog(text);
    Person().Inform(text);
}

}  // namespace

UploadResult UploadOrderFile(const std::string& nr) {
    const std::string address = "https://" + Settings.Domein + "/site/api/busxml.php";
    const std::string path = WaitingFilePath(nr);
    ConfigureHttpClient(Settings.filtoken);
    WebClient& client = IdHTTP();
    client.user = Settings.filuser;
    client.password = Settings.filtoken;
    const std::string body = ReadFileBytes(path);
    client.contentType = "text/xml;charset=iso-8859-1";
    MarkSending(nr);
    const HttpAnswer& answer = client.Post(address, body);
    if (!answer.limitNote.empty()) AppendDayLog(answer.limitNote);
    const SendOutcome outcome = OutcomeOf(answer);
    if (outcome == SendOutcome::Accepted) return RecordAcceptance(nr, path, answer.body);
    if (outcome == SendOutcome::NotReceived) ForgetSending(nr);
    AppendDayLog(answer.failed ? "HTTP-post-error bij uploaden " + path
                               : "Geen OK-code bij uploaden " + path + ": " + answer.statusLine);
    return UploadResult::NotAccepted;
}

void CheckUploadResponse(const std::string& nr) {
    ReopenOrderList("where bestelnummer= " + std::to_string(RequireOrderNumber(nr)));
    CompareAnswerWithOrder(nr, FindAnswer(nr));
}

void UploadOrders() {
    {
        BusyCursor busy;
        OrderListScope orderList;
        {
            // Fewer flushes, the same promises. A saved answer reaches the disk with the
            // filed order file: the move puts its new name into the same day folder and
            // flushes that folder, before the order file's old name goes from the bestel
            // folder, which the next order's marker flushes before that order goes out. What
            // is still pending then is flushed at the end.
            FolderFlushes flushes(FolderFlushes::Only{.replacementsIn = TodayFolder(), .movesOutOf = BestelFolder()});
            for (const std::string& name : WaitingOrderFileNames()) HandleWaitingFile(orderList, name);
            flushes.Flush();
        }
        ReportCustomersWithOpenOrders();
        ReportFirstOrderNotUploaded(orderList);
        orderList.Restore();
    }
    Person().Inform("Klaar");
}

OrderFileState WaitingOrderFileState(const std::string& nr) {
    switch (MarkerOf(nr).kind) {
        case Marker::Kind::None:
            return OrderFileState::Waiting;
        case Marker::Kind::Sent:
            return OrderFileState::SentWithoutAnswer;
        case Marker::Kind::Accepted:
            return OrderFileState::AcceptedNotRecorded;
    }
    return OrderFileState::Waiting;
}

std::string UploadMarkerPath(const std::string& nr) { return SendingMarkPath(nr); }
