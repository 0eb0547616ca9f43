/*
 * Fills the daily overview from the data module: two status lines read when the screen shows, a
 * recent-orders list reopened with a date filter on its query, and a rewrite of one finished
 * order's files that narrows the shared order list and then restores it. The web shop address
 * carries the token percent-escaped through libcurl.
 */
#include "backoffice/DailyOverview.h"

#include "base/Clock.h"
#include "base/PersonPort.h"
#include "base/TextFile.h"
#include "context/OrderList.h"
#include "context/Selection.h"
#include "context/Settings.h"
#include "exchange/OrderFiles.h"
#include "net/Libcurl.h"
#include "store/SalesDM.h"

#include <filesystem>
#include <memory>

namespace {
StatusText OpenOrdersStatus() {
    TDMsales& dm = *DMsales;
    dm.ResetQueryMax();
    dm.DBsQueryMax.Add("select max(klantnummer) as 'max' from bestelling where status=0");
    // The highest customer number among orders with status 0 is named in the red text; a result of
    // 0 or less is read as no open order.
    const int customer = dm.ReadQueryMax();
    if (customer <= 0) return {"Alle bestellingen klaar gemeld.", StatusColour::Green};
    return {"Er zijn nog bestellingen open van klant " + std::to_string(customer) + ".", StatusColour::Red};
}

StatusText UploadStatus() {
    if (OrderFilesWaitForUpload()) return {"Er zijn nog bestellingen om te uploaden.", StatusColour::Red};
    return {"Alle bestellingen zijn ge-upload.", StatusColour::Green};
}

// Orders whose visit day lies after the cut-off day; orders without a date never show.
void ReopenRecentOrders(int daysBack) {
    RowList& list = DMsales->cdsDBsBestellijst;
    TDMsales::CloseList(list);
    list.Query().SetLine(
        10, "where DATE_FORMAT(ifnull(datum,'2000-01-01'),'%Y%m%d')>" + FormatYmd(AddDays(LocalNow(), -daysBack)));
    TDMsales::OpenList(list);
}

struct CurlFree {
    void operator()(char* text) const { Libcurl().free(text); }
};

std::string QueryValue(const std::string& text) {
    // easy_escape with a null handle percent-escapes the token, so characters such as & or =
    // cannot end the query value. The unique_ptr hands the buffer back to libcurl's free, and a
    // null result gives an empty string.
    const std::unique_ptr<char, CurlFree> escaped(
        Libcurl().easy_escape(nullptr, text.data(), static_cast<int>(text.size())));
    return escaped ? std::string(escaped.get()) : std::string();
}
}  // namespace

bool OrderFilesWaitForUpload() { return !WaitingOrderFileNames().empty(); }

std::string WebshopOrderPageAddress() {
    return "https://" + Settings.Domein +
           "/site/api/orderinfo.php?username=bus&password=" + QueryValue(Settings.filtoken) + "&output=html";
}

void TDailyOverview::FormShow() {
    title = "ZIVO // Overzicht - " + SelectedCustomerText;
    openOrders = OpenOrdersStatus();
    filesToUpload = UploadStatus();
    ShowWeek(false);
}

void TDailyOverview::ShowWeek(bool checked) {
    week = checked;
    ReopenRecentOrders(checked ? 7 : 2);
}

void TDailyOverview::RewriteOrderFiles() {
    const RowList& list = DMsales->cdsDBsBestellijst;
    // Only a finished order (status 1) may be rewritten.
    if (list.AsInteger("status") != 1) {
        Person().Inform("Herschrijven kan alleen als de bestelling klaar gemeld is");
        return;
    }
    const std::string number = list.AsString("bestelnummer");
    const std::string record = OrderRecordPath(number);
    // An existing record in today's folder means the files were already written today; the rewrite
    // refuses rather than overwrite it.
    if (FileExists(record)) {
        Person().Inform("Er staat al een bestand " + record + ". Overschrijven mag niet, dus wegschrijven lukt niet.");
        return;
    }
    // The visit screens must never find this finished order in their list, also after a failure.
    OrderListScope orderList;
    // WriteOrderFiles works on the order list, so narrowing it to this number writes only this
    // order; Restore brings back the selected customer's list afterwards.
    orderList.Narrow("where bestelnummer=" + number);
    WriteOrderFiles();
    orderList.Restore();
}

void TDailyOverview::CheckWebshop() { Person().OpenAddress(WebshopOrderPageAddress()); }

void TDailyOverview::ShowDocuments() { Person().ShowModal(Screen::Documenten); }

// Closes the list that ShowWeek opened.
void TDailyOverview::FormClose() { TDMsales::CloseList(DMsales->cdsDBsBestellijst); }
