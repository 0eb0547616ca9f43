#include "visit/OrderBackup.h"

#include "base/Clock.h"
#include "base/NumberFormat.h"
#include "base/TextFile.h"
#include "context/DayLog.h"
#include "context/Settings.h"
#include "store/SalesDM.h"

#include <vector>

namespace {
std::string OrderLine(const RowList& order) {
    const std::optional<LocalTime> date = order.AsDateTime("datum");
    return "Klant " + order.AsString("klantnummer") + " bestelling " + order.AsString("bestelnummer") + " " +
           order.AsString("levorderref") + " " + (date ? FormatDmy(*date) : std::string());
}

std::string ArticleLine(const RowList& line) {
    return ZeroPadded(line.AsInteger("aantal"), 4) + " x " + ZeroPadded(line.AsInteger("apn"), 5) + "(" +
           line.AsString("omschr") + ")";
}
}  // namespace

void WriteOrderBackup(const std::string& occasion) {
    TDMsales& dm = *DMsales;
    RowList& orders = dm.cdsDBsBestel;
    RowList& lines = dm.cdsDBsBestelitems;
    RowList& batchCodes = dm.cdsDBsBestelSN;

    std::vector<std::string> text{FormatYmdHm(LocalNow()) + " " + occasion + " van " + dm.DBsBestel.Line(7)};
    for (orders.First(); !orders.Eof(); orders.Next()) {
        text.emplace_back();
        text.push_back(OrderLine(orders));
        for (lines.First(); !lines.Eof(); lines.Next()) {
            text.push_back(ArticleLine(lines));
            // The batch-code list stands on the line's first code, the one that sorts first.
            if (!batchCodes.IsNull("serienummer"))
                text.push_back("     batchcode " + batchCodes.AsString("serienummer"));
        }
    }
    const std::string folder = EnsureTodayFolder();
    WriteFileBytes(folder + "/Backup" + FormatHhmm(LocalNow()) + ".txt", JoinLines(text));
}
