/*
 * Builds the files of a finished order from the current row of cdsDBsBestel and the rows of
 * cdsDBsBestelitems: a day-log line, a readable text record in today's day folder and an XML order
 * file in the bestel folder. OrderKindFor turns the order's levorderref into the Orderref text,
 * pickup branch and sign of the quantities. WriteOrderFiles takes the customer line from a briefly
 * opened customer list. OrderXmlPath and WaitingOrderFileNames give the path it writes and the
 * listing of files waiting for upload.
 */
#include "exchange/OrderFiles.h"

#include "base/Clock.h"
#include "base/NumberFormat.h"
#include "base/TextFile.h"
#include "base/XmlText.h"
#include "context/DayLog.h"
#include "context/Settings.h"
#include "store/SalesDM.h"
#include "visit/OrderLines.h"

#include <filesystem>
#include <vector>

namespace {
// The order's customer as the text record's first line: number, name and place; only the
// separators when the customer is not in the customer list.
std::string CustomerLine(const std::string& klantnummer) {
    // Closes the customer list, narrows it to this customer and reopens it. It closes it again
    // before returning, so the list ends closed whatever it held before.
    TDMsales& dm = *DMsales;
    TDMsales::CloseList(dm.cdsDBsKlant);
    dm.DBsKlant.ClearParams();
    dm.DBsKlant.SetLine(8, "where klantnummer= " + klantnummer);
    TDMsales::OpenList(dm.cdsDBsKlant);
    const RowList& customer = dm.cdsDBsKlant;
    std::string line =
        customer.AsString("klantnummer") + ", " + customer.AsString("achternaam") + " " + customer.AsString("plaats");
    TDMsales::CloseList(dm.cdsDBsKlant);
    return line;
}

// One element of the XML order file; the value is escaped, so that a token or batch code
// holding "&" or "<" reads back as it is stored.
std::string Element(const std::string& tag, const std::string& value) {
    return "<" + tag + ">" + XmlEscaped(value) + "</" + tag + ">";
}
}  // namespace

OrderKind OrderKindFor(const std::string& levorderref) {
    // Example: "restock" with filiaalnummer 12 gives {"Retour", "12", true}. Any levorderref not
    // listed here gives an empty text and branch, and quantities keep their sign.
    const std::string branch = std::to_string(Settings.filiaalnummer);
    if (levorderref == "destroy") return {"Vergoed", branch, true};
    if (levorderref == "restock") return {"Retour", branch, true};
    if (levorderref == "aanvul") return {"Levering", branch, false};
    if (levorderref == "backorder") return {"Backorder", "0", false};
    return {};
}

std::string OrderXmlPath(const std::string& bestelnummer) { return BestelFolder() + "/" + bestelnummer + ".xml"; }

std::vector<std::string> WaitingOrderFileNames() {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code form means a missing or unreadable bestel folder gives an empty list instead
    // of throwing. An error partway through ends the listing with the names gathered so far.
    for (std::filesystem::directory_iterator entry(BestelFolder(), error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (name.ends_with(".xml")) names.push_back(name);
    }
    return names;
}

std::string OrderRecordPath(const std::string& bestelnummer) { return TodayFolder() + "/" + bestelnummer + ".txt"; }

void WriteOrderFiles() {
    TDMsales& dm = *DMsales;
    const RowList& order = dm.cdsDBsBestel;
    const RowData& lines = dm.cdsDBsBestelitems.Data();

    const OrderKind kind = OrderKindFor(order.AsString("levorderref"));
    const std::optional<LocalTime> date = order.AsDateTime("datum");
    const std::string orderDate = date ? FormatDmy(*date) : std::string();
    const std::string employee = std::to_string(Settings.persnr);
    const std::string number = order.AsString("bestelnummer");
    const std::string customer = order.AsString("klantnummer");

    // The day-log line is written before the customer lookup and the files, so it stays even when
    // one of those throws.
    AppendDayLog("Klaarmelden klant " + customer + " bestelling " + number + " " + kind.text + " " + orderDate +
                 " (medewerker " + employee + ")");

    std::vector<std::string> record{CustomerLine(customer),
                                    "medewerker " + employee + " naar filiaal " + kind.pickupBranch,
                                    kind.text + " " + orderDate};
    std::vector<std::string> xml{"<Order>",
                                 Element("Orderref", kind.text + " " + orderDate + " (medewerker " + employee + ")"),
                                 Element("username", customer) + Element("password", Settings.filtoken),
                                 Element("afhalenfiliaal", kind.pickupBranch)};
    // The lines are read from the list as it stands, its cursor and the batch-code list
    // left where they are.
    const auto batchCodes = FirstBatchCodes(number);
    const auto column = [&lines](const char* field) { return static_cast<size_t>(lines.FieldIndex(field)); };
    const size_t apnColumn = column("apn"), quantityColumn = column("aantal"), lineColumn = column("linenummer"),
                 descriptionColumn = column("omschr");
    for (size_t line = 0; line < lines.RowCount(); ++line) {
        const long long stored = lines.Number(line, quantityColumn);
        // A line with quantity 0 appears in neither file.
        if (stored == 0) continue;
        // Example: a stored 3 on a "destroy" order is written as -3 in both the XML and the
        // record.
        const long long quantity = kind.negative ? -stored : stored;
        const auto found = batchCodes.find(lines.Number(line, lineColumn));
        const std::optional<std::string> batchCode = found == batchCodes.end() ? std::nullopt : found->second;
        const std::string apn(lines.Text(line, apnColumn));
        xml.push_back("<Line>");
        xml.push_back(Element("ProdCode", apn));
        xml.push_back(Element("Aantal", std::to_string(quantity)));
        if (batchCode) xml.push_back(Element("Serienummer", *batchCode));
        xml.push_back("</Line>");
        record.push_back(ZeroPadded(quantity, 4) + "  " + ZeroPadded(lines.Number(line, apnColumn), 4) + "  " +
                         batchCode.value_or("") + "  " + std::string(lines.Text(line, descriptionColumn)));
    }
    xml.push_back("</Order>");
    record.emplace_back();

    // If writing the record throws, the XML order file is not written, so no order file waits for
    // upload without its record.
    WriteFileBytes(EnsureTodayFolder() + "/" + number + ".txt", JoinLines(record));
    WriteFileBytes(OrderXmlPath(number), JoinLines(xml), /*ownerOnly=*/true);
}
