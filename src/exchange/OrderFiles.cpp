#include "exchange/OrderFiles.h"

#include "base/Clock.h"
#include "base/NumberFormat.h"
#include "base/TextFile.h"
#include "base/XmlText.h"
#include "context/DayLog.h"
#include "context/Settings.h"
#include "store/SalesDM.h"

#include <filesystem>
#include <vector>

namespace {
// The order's customer as the text record's first line: number, name and place; only the
// separators when the customer is not in the customer list.
std::string CustomerLine(const std::string& klantnummer) {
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
    RowList& lines = dm.cdsDBsBestelitems;
    const RowList& batchCodes = dm.cdsDBsBestelSN;

    const OrderKind kind = OrderKindFor(order.AsString("levorderref"));
    const std::optional<LocalTime> date = order.AsDateTime("datum");
    const std::string orderDate = date ? FormatDmy(*date) : std::string();
    const std::string employee = std::to_string(Settings.persnr);
    const std::string number = order.AsString("bestelnummer");
    const std::string customer = order.AsString("klantnummer");

    AppendDayLog("Klaarmelden klant " + customer + " bestelling " + number + " " + kind.text + " " + orderDate +
                 " (medewerker " + employee + ")");

    std::vector<std::string> record{CustomerLine(customer),
                                    "medewerker " + employee + " naar filiaal " + kind.pickupBranch,
                                    kind.text + " " + orderDate};
    std::vector<std::string> xml{"<Order>",
                                 Element("Orderref", kind.text + " " + orderDate + " (medewerker " + employee + ")"),
                                 Element("username", customer) + Element("password", Settings.filtoken),
                                 Element("afhalenfiliaal", kind.pickupBranch)};
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const long long stored = lines.AsInteger("aantal");
        if (stored == 0) continue;
        const long long quantity = kind.negative ? -stored : stored;
        const bool hasBatchCode = !batchCodes.IsNull("serienummer");
        const std::string batchCode = batchCodes.AsString("serienummer");
        xml.push_back("<Line>");
        xml.push_back(Element("ProdCode", lines.AsString("apn")));
        xml.push_back(Element("Aantal", std::to_string(quantity)));
        if (hasBatchCode) xml.push_back(Element("Serienummer", batchCode));
        xml.push_back("</Line>");
        record.push_back(ZeroPadded(quantity, 4) + "  " + ZeroPadded(lines.AsInteger("apn"), 4) + "  " + batchCode +
                         "  " + lines.AsString("omschr"));
    }
    xml.push_back("</Order>");
    record.emplace_back();

    WriteFileBytes(EnsureTodayFolder() + "/" + number + ".txt", JoinLines(record));
    WriteFileBytes(OrderXmlPath(number), JoinLines(xml), /*ownerOnly=*/true);
}
