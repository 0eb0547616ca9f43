#include "backoffice/VanStockSync.h"

#include "backoffice/ListFormats.h"
#include "backoffice/ListSync.h"
#include "backoffice/TableImport.h"
#include "visit/OrderBackup.h"
#include "context/DayLog.h"
#include "base/Errors.h"
#include "base/PersonPort.h"
#include "context/Selection.h"
#include "base/TextFile.h"
#include "store/SalesDM.h"
#include "visit/CustomerSelection.h"

namespace {
// Finished orders whose upload moment, as twelve digits, sorts before the stamp text.
const std::string kCoveredOrders =
    "status=1 and uploaddatum is not null and DATE_FORMAT(uploaddatum,'%Y%m%d%H%i')<";

// Replaces the stock rows and returns the stamp line.
std::string ImportStockRows() {
    TableImport import("voorraad", 2, "Voorraad");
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

void LoadCoveredOrders(const std::string& stamp) {
    TDMsales& dm = *DMsales;
    dm.CloseBestel();
    dm.DBsBestel.SetLine(7, "where " + kCoveredOrders + ":stamp");
    dm.DBsBestel.SetParam("stamp", SqlValue::Str(stamp));
    dm.OpenBestel();
    dm.DBsBestel.ClearParams();
    // The backup's header shows the condition with the stamp written in; the list is
    // already open, so this text is never run.
    dm.DBsBestel.SetLine(7, "where " + kCoveredOrders + "'" + stamp + "'");
}

// A failure here is passed over: the next delete runs all the same.
void DeleteCovered(const std::string& statement, const std::string& stamp) {
    TDMsales& dm = *DMsales;
    dm.ResetQueryTrans();
    dm.DBsQueryTrans.Add(statement);
    dm.DBsQueryTrans.SetParam("stamp", SqlValue::Str(stamp));
    try {
        dm.DBsQueryTrans.ExecSQL();
    } catch (const DatabaseError&) {
    }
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
    TDMsales& dm = *DMsales;
    const std::string stamp = ImportStockRows();

    LoadCoveredOrders(stamp);
    WriteOrderBackup("ImporteerVrd");
    dm.CloseBestel();

    const std::string coveredNumbers = "(select bestelnummer from bestelling where " + kCoveredOrders + ":stamp)";
    DeleteCovered("delete from bestelserienrs where bestelnummer in " + coveredNumbers, stamp);
    DeleteCovered("delete from bestelregels where bestelnummer in " + coveredNumbers, stamp);
    DeleteCovered("delete from bestelling where " + kCoveredOrders + ":stamp", stamp);
    Person().Inform("Voorraad is bijgewerkt");
    dm.CloseAllQueries();
    ReopenOrderList(SelectedCustomerOpenOrdersCondition());
}
