/*
 * Downloads the web shop's article list and its information documents, keeps each as a file beside
 * the executable, and rebuilds the tables `assortiment` and `klantlijst` from those files.
 * SyncLists fixes the order: download, check the file, import, first for the articles and then for
 * the customers. A missing or empty file stops the run before any later list. Every request goes
 * through the shared web client, and its LastAnswer is read right after the Fetch for the body or
 * the status text. Imports cut the file into lines, read each line into values, check the column
 * widths and offer each row to TableImport under its APN or customer number; Commit closes the
 * import.
 */
#include "exchange/ListSync.h"

#include "base/PersonPort.h"
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "context/GuardedStatements.h"
#include "context/Settings.h"
#include "exchange/InfoDocument.h"
#include "exchange/ListFormats.h"
#include "exchange/TableImport.h"
#include "net/WebClient.h"
#include "store/SalesDM.h"

#include <sys/stat.h>

#include <array>
#include <stdexcept>

// DownloadAssortment calls this twice: once with the real token for the request, and once with
// kMaskedToken to build the address shown in an error.
std::string ArticleListAddress(const std::string& domein, const std::string& user, const std::string& token) {
    return "https://" + domein + "/site/api/csvget.php?username=" + user + "&token=" + token;
}

namespace {
// The web shop addresses are built with the token given, so that a message can show
// the same address with asterisks in its place, whatever characters the token holds.
std::string InfoDocumentAddress(int type, const std::string& token) {
    // Type 7 gives an address ending in "&type=7&truncate=false". The domein and the web user are
    // read from Settings when the address is built.
    return "https://" + Settings.Domein + "/site/api/retrieveinfo.php?username=" + Settings.filuser +
           "&token=" + token + "&type=" + std::to_string(type) + "&truncate=false";
}

// Takes the token's place in every address that goes into an error message or the day log.
const std::string kMaskedToken = "***";

// Fetches the address with the web client set up anew; the person sees which list is
// on its way. True when the whole answer came with status 200.
bool Fetch(const std::string& address, const std::string& listName) {
    ConfigureHttpClient(Settings.filtoken);
    Person().ShowProgress(listName + " ophalen");
    const HttpAnswer& answer = IdHTTP().Get(address);
    Person().ShowProgress("");
    // A limit note goes to the day log whatever the status of the answer. The progress text has
    // already been cleared by then.
    if (!answer.limitNote.empty()) AppendDayLog(answer.limitNote);
    // Only status 200 counts as success. A 204 or a 304 is reported as a failed download.
    return !answer.failed && answer.status == 200;
}

// "…: 404: HTTP/1.1 404 Not Found", or "…: -1: " when no answer came.
std::string StatusText() {
    // Reads the client's last answer, so it has to run right after the Fetch that failed.
    const HttpAnswer& answer = IdHTTP().LastAnswer();
    return ": " + std::to_string(answer.status) + ": " + answer.statusLine;
}

std::string DocumentFilePath(int type) {
    // DownloadDocument calls this before it fetches anything, so an unknown type throws before any
    // request goes out.
    if (type == 7) return CustomerListFilePath();
    if (type == 8) return VanStockFilePath();
    throw std::invalid_argument("Onbekend documenttype " + std::to_string(type));
}

// Every type other than 7 is named "Voorraad". Unknown types have already been rejected by
// DocumentFilePath.
std::string DocumentListName(int type) { return type == 7 ? "Klantenlijst" : "Voorraad"; }

// The download stores the answer with one zero byte after it (so that even an empty
// answer makes a file); it is no part of the last line's values.
std::string_view WithoutEndByte(std::string_view bytes) {
    // Removes at most one zero byte: "a;b\0" becomes "a;b". A file without a zero byte is left
    // whole.
    if (bytes.ends_with('\0')) bytes.remove_suffix(1);
    return bytes;
}

// Lengths are counted in bytes of the stored text. A vendorpartnr of 31 bytes, for example, gives
// false. The apn and the tag are not limited here.
bool ArticleFits(const ArticleRow& row) {
    return row.vendorpartnr.size() <= 30 && row.omschrijving.size() <= 254 && row.merk.size() <= 254 &&
           row.cat.size() <= 254 && row.subcat.size() <= 254 && row.ean.size() <= 16;
}

// Eight values in the table's column order, matching the column count that ImportAssortment passes
// to TableImport. The texts are moved out, so the row is emptied.
std::vector<SqlValue> ArticleValues(ArticleRow&& row) {
    std::vector<SqlValue> values;
    values.reserve(8);
    values.push_back(SqlValue::Int(row.apn));
    for (std::string* text :
         {&row.vendorpartnr, &row.omschrijving, &row.merk, &row.cat, &row.subcat, &row.ean, &row.tag})
        values.push_back(SqlValue::Str(std::move(*text)));
    return values;
}

// The widths of the customer table's text columns, after klantnummer.
constexpr std::array<size_t, 14> kCustomerTextWidths = {100, 15, 35, 75, 10, 75, 35, 10, 35, 20, 20, 20, 75, 255};

// A number is measured as its decimal text, so -1234 counts as 5. A null counts as 0, so it passes
// every width.
size_t StoredLength(const SqlValue& value) {
    switch (value.kind) {
        case SqlValue::Kind::Null:
            return 0;
        case SqlValue::Kind::Integer:
            return std::to_string(value.integer).size();
        case SqlValue::Kind::Text:
            return value.text.size();
    }
    return 0;
}

bool CustomerFits(const std::vector<SqlValue>& values) {
    // ReadCustomerLine gives exactly 15 values, so indexes 1 to 14 exist, one for each of the 14
    // widths. For example, values[2] is held to 15 bytes.
    if (values[1].kind == SqlValue::Kind::Null) return false;  // achternaam takes no null
    for (size_t i = 0; i < kCustomerTextWidths.size(); ++i)
        if (StoredLength(values[i + 1]) > kCustomerTextWidths[i]) return false;
    return true;
}

// The customer number, whether written bare or quoted.
std::optional<int32_t> CustomerNumber(const SqlValue& value) {
    switch (value.kind) {
        case SqlValue::Kind::Null:
            return std::nullopt;
        case SqlValue::Kind::Integer:
            // A bare number goes back through ReadWholeNumber, so the same int(11) range rule
            // applies whether the number was written bare or in quotes.
            return ReadWholeNumber(std::to_string(value.integer));
        case SqlValue::Kind::Text:
            return ReadWholeNumber(value.text);
    }
    return std::nullopt;
}
}  // namespace

std::string AssortmentFilePath() { return Settings.ExeFolder + "/assortiment.csv"; }
std::string CustomerListFilePath() { return Settings.ExeFolder + "/Klantlijst.csv"; }
std::string VanStockFilePath() { return Settings.ExeFolder + "/BusVoorraad.csv"; }

// The sense is inverted: true means the caller stops. A directory or another file that is not a
// regular file is reported as size 0, just like a real empty file.
bool CheckDownloadedFile(const std::string& path) {
    struct stat entry {};
    if (::stat(path.c_str(), &entry) != 0) {
        Person().Inform(path + " is niet gevonden.");
        return true;
    }
    if (!S_ISREG(entry.st_mode) || entry.st_size == 0) {
        Person().Inform(path + " heeft grootte 0.");
        return true;
    }
    return false;
}

// A failed download only reports; it does not stop the run. An earlier file still passes the check
// and is imported again. Only a missing or empty file ends SyncLists.
void SyncLists() {
    BusyCursor busy;
    DownloadAssortment();
    if (CheckDownloadedFile(AssortmentFilePath())) return;
    ImportAssortment();
    AppendDayLog("Assortiment opgehaald");
    DownloadDocument(7);
    if (CheckDownloadedFile(CustomerListFilePath())) return;
    ImportCustomerList();
    AppendDayLog("Klanten opgehaald");
}

void DownloadAssortment() {
    if (Fetch(ArticleListAddress(Settings.Domein, Settings.filuser, Settings.filtoken), "Assortiment")) {
        // The zero byte makes even an empty answer into a file of size 1, so CheckDownloadedFile
        // passes it.
        WriteFileBytes(AssortmentFilePath(), IdHTTP().LastAnswer().body + '\0');
        return;
    }
    ShowAndLogError("Fout bij ophalen prijslijst van " +
                    ArticleListAddress(Settings.Domein, Settings.filuser, kMaskedToken) + StatusText());
}

void DownloadDocument(int type) {
    const std::string path = DocumentFilePath(type);
    if (!Fetch(InfoDocumentAddress(type, Settings.filtoken), DocumentListName(type))) {
        ShowAndLogError("Fout bij ophalen XML van " + InfoDocumentAddress(type, kMaskedToken) + StatusText());
        return;
    }
    // A NoDocument outcome returns without a message and keeps the earlier file. Only a Complete
    // document is written, without a zero byte after it.
    const DocumentData data = ExtractDocumentData(IdHTTP().LastAnswer().body);
    switch (data.outcome) {
        case DocumentData::Outcome::NoDocument:
            return;
        case DocumentData::Outcome::Unterminated:
            ShowAndLogError("Onvolledig XML-document van " + InfoDocumentAddress(type, kMaskedToken));
            return;
        case DocumentData::Outcome::Complete:
            WriteFileBytes(path, data.text);
            return;
    }
}

void ImportAssortment() {
    TableImport import("assortiment", 8, "Assortiment");
    const std::string bytes = ReadFileBytes(AssortmentFilePath());
    const std::vector<std::string_view> lines = TextLines(WithoutEndByte(bytes));
    // Starts at 1 to skip the header line. Each later line is counted through LineRead, including
    // those that give no article.
    for (size_t i = 1; i < lines.size(); ++i) {
        import.LineRead();
        std::optional<ArticleRow> row = ReadArticleLine(lines[i]);
        if (!row) continue;
        bool fits = ArticleFits(*row);
        // The APN is taken before the row is moved into its values.
        int32_t apn = row->apn;
        import.Offer(apn, ArticleValues(std::move(*row)), fits);
    }
    import.Commit();
    Person().Inform("Assortiment is opgehaald");
    DMsales->CloseAllQueries();
}

void ImportCustomerList() {
    TableImport import("klantlijst", 15, "Klantenlijst");
    const std::string bytes = ReadFileBytes(CustomerListFilePath());
    // There is no header skip and no end byte to strip, because DownloadDocument writes the
    // document text as it is. Every line goes through ReadCustomerLine.
    for (std::string_view line : TextLines(bytes)) {
        import.LineRead();
        std::optional<std::vector<SqlValue>> values = ReadCustomerLine(line);
        if (!values) continue;
        // A null or a non-numeric first value skips the line. A quoted '123' is stored as the
        // integer 123 and is also used as the row's key.
        std::optional<int32_t> number = CustomerNumber((*values)[0]);
        if (!number) continue;
        (*values)[0] = SqlValue::Int(*number);
        bool fits = CustomerFits(*values);
        import.Offer(*number, std::move(*values), fits);
    }
    import.Commit();
    Person().Inform("Klantinformatie is opgehaald");
    DMsales->CloseAllQueries();
}
