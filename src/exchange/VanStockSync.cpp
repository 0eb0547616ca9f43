#include "exchange/VanStockSync.h"

#include "base/PersonPort.h"
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "context/OrderList.h"
#include "exchange/ListFormats.h"
#include "exchange/ListSync.h"
#include "exchange/TableImport.h"
#include "store/SalesDM.h"
#include "visit/OrderBackup.h"

#include <algorithm>
#include <cctype>

namespace {
// Finished orders whose upload moment, as twelve digits, sorts before the stamp text.
const std::string kCoveredOrders = "status=1 and uploaddatum is not null and DATE_FORMAT(uploaddatum,'%Y%m%d%H%i')<";

// Replaces the stock rows and returns the stamp line.
std::string ImportStockRows() {
    TableImport import("voorraad", 2, "Voorraad", TableImport::Rows::BulkLoaded);
    const std::string bytes = ReadFileBytes(VanStockFilePath());
    const std::vector<std::string_view> lines = TextLines(bytes);
    std::string stamp = lines.empty() ? std::string() : std::string(lines.front());
    for (size_t i = 1; i < lines.size(); ++i) {
        import.LineRead();
        std::optional<StockRow> row = ReadStockLine(lines[i]);
        if (!row) continue;
        import.Offer(row->apn, {SqlValue::Int(row->apn), SqlValue::Int(row->aantal)}, true);
    }
    import.Commit();
    return stamp;
}

// The web shop's stamp is twelve digits; anything else (a byte-order mark, a letter, a
// digit too many or too few) would compare wrongly with the upload moments.
bool IsStockTimeStamp(const std::string& stamp) {
    return stamp.size() == 12 &&
           std::all_of(stamp.begin(), stamp.end(), [](unsigned char c) { return std::isdigit(c); });
}

void LoadCoveredOrders(OrderListScope& orderList, const std::string& stamp) {
    orderList.Narrow("where " + kCoveredOrders + ":stamp", {{"stamp", SqlValue::Str(stamp)}});
    // The backup's header shows the condition with the stamp written in; the list is
    // already open, so this text is never run.
    DMsales->DBsBestel.ClearParams();
    DMsales->DBsBestel.SetLine(7, "where " + kCoveredOrders + "'" + stamp + "'");
}

// The covered orders leave with their lines and batch codes as one unit: all or none.
// A failure reaches the person through the general error handler.
void DeleteCoveredOrders(const std::string& stamp) {
    TDMsales& dm = *DMsales;
    const std::string coveredNumbers = "(select bestelnummer from bestelling where " + kCoveredOrders + ":stamp)";
    Transaction unit(dm.DBsales);
    for (const std::string& statement : {"delete from bestelserienrs where bestelnummer in " + coveredNumbers,
                                         "delete from bestelregels where bestelnummer in " + coveredNumbers,
                                         "delete from bestelling where " + kCoveredOrders + ":stamp"}) {
        dm.ResetQueryTrans();
        dm.DBsQueryTrans.Add(statement);
        dm.DBsQueryTrans.SetParam("stamp", SqlValue::Str(stamp));
        dm.DBsQueryTrans.ExecSQL();
    }
    unit.Commit();
}

void RemoveCoveredOrders(OrderListScope& orderList, const std::string& stamp) {
    LoadCoveredOrders(orderList, stamp);
    WriteOrderBackup("ImporteerVrd");
    DMsales->CloseBestel();
    DeleteCoveredOrders(stamp);
}

void ReportUnusableStamp() {
    const std::string text =
        "De tijdstempel in " + VanStockFilePath() +
        " is geen tijd van twaalf cijfers (jjjjmmdduumm): er worden geen ge-uploade bestellingen verwijderd.";
    AppendDayLog(text);
    Person().Inform(text);
}
}  // namespace

void SyncVanStock() {
    DownloadDocument(8);
    if (CheckDownloadedFile(VanStockFilePath())) return;
    AppendDayLog("Voorraad gedownload");
    ImportVanStock();
    AppendDayLog("Voorraad opgehaald");
}

void ImportVanStock() {
    const std::string stamp = ImportStockRows();
    OrderListScope orderList;
    if (IsStockTimeStamp(stamp))
        RemoveCoveredOrders(orderList, stamp);
    else
        ReportUnusableStamp();
    Person().Inform("Voorraad is bijgewerkt");
    DMsales->CloseAllQueries();
    orderList.Restore();
}
