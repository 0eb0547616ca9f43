#include "visit/ShelfCheck.h"

#include "base/PersonPort.h"
#include "context/GuardedStatements.h"
#include "context/Selection.h"
#include "store/SalesDM.h"
#include "visit/CustomerSelection.h"
#include "visit/OrderLines.h"
#include "visit/QuantityDialog.h"
#include "visit/ScannedCode.h"

namespace {
// The 50 % side works on the second order list, the 100 % side on the order list itself.
RowList& OrderOf(ShelfSide side) {
    return side == ShelfSide::ReturnAndDestroy ? DMsales->cdsDBsDestroy : DMsales->cdsDBsBestel;
}
RowList& LinesOf(ShelfSide side) {
    return side == ShelfSide::ReturnAndDestroy ? DMsales->cdsDBsDestroyIt : DMsales->cdsDBsBestelitems;
}

// A raised line shown without reading the list again: every line of the article in the
// list gets the amount, as the statement gave it to every such line of the order.
void RaiseListedLines(RowList& lines, const std::string& apn, int amount) {
    RowData& rows = lines.Rows();
    const auto apnColumn = static_cast<size_t>(rows.FieldIndex("apn"));
    const auto quantityColumn = static_cast<size_t>(rows.FieldIndex("aantal"));
    for (size_t row = 0; row < rows.RowCount(); ++row)
        if (!rows.IsNull(row, apnColumn) && rows.Text(row, apnColumn) == apn)
            rows.SetCell(row, quantityColumn, std::to_string(rows.Number(row, quantityColumn) + amount));
    lines.ChangedInPlace();
}

std::string VisitOrderNumber(const char* kind) {
    LocateVisitOrder(kind);
    return DMsales->cdsDBsBestel.AsString("bestelnummer");
}
}  // namespace

void TShelfCheck::FormShow() {
    TDMsales& dm = *DMsales;
    title = "ZIVOSales // Schapcontrole - " + SelectedCustomerText;
    const std::string destroyOrder = VisitOrderNumber("destroy");
    const std::string restockOrder = VisitOrderNumber("restock");
    if (countedVisit_ != destroyOrder + "/" + restockOrder) {
        countedVisit_ = destroyOrder + "/" + restockOrder;
        bookedScans_ = 0;
        unrecognisedCodes_.clear();
    }

    dm.CloseDestroy();
    dm.DBsDestroy.SetLine(7, "where bestelnummer=" + destroyOrder);
    dm.OpenDestroy();

    orderList_.Narrow("where bestelnummer=" + restockOrder);
    focus = ShelfSide::ReturnAndDestroy;
}

void TShelfCheck::FormClose() { orderList_.Restore(); }

void TShelfCheck::Scan(ShelfSide side) {
    TDMsales& dm = *DMsales;
    // The next scan goes into the field this one came from, also when nothing matched.
    focus = side;
    if (!AcceptScannedCode(ScanText(side), [this, side] { Tell(side, false); })) return;
    dm.CloseAPNinfo();
    dm.DBsAPNinfo.ClearParams();
    dm.DBsAPNinfo.SetLine(7, "where EAN=:ean");
    dm.DBsAPNinfo.SetParam("ean", SqlValue::Str(ScanText(side)));
    dm.OpenAPNinfo();
    if (dm.cdsDBsAPNinfo.RecordCount() != 1) {
        if (!ScanText(side).empty()) unrecognisedCodes_.push_back(ScanText(side));
        Tell(side, false);
        return;
    }

    const std::string apn = dm.cdsDBsAPNinfo.AsString("APN");
    const bool lineExists = LinesOf(side).Locate("apn", apn);
    const bool booked =
        AddOrInsertOrderLine(OrderOf(side).AsInteger("bestelnummer"), dm.cdsDBsAPNinfo.AsInteger("APN"), lineExists);

    dm.CloseAPNinfo();
    // The restock list shows every line of its order, so a raise there is shown in place
    // and the untouched 50 % list only goes back to its first row. The 50 % list hides
    // lines of 0, which a raise can bring back: it is read again.
    if (booked && lineExists && side == ShelfSide::Restock && dm.cdsDBsBestelitems.Active() &&
        dm.cdsDBsDestroyIt.Active()) {
        RaiseListedLines(dm.cdsDBsBestelitems, apn, quantity);
        dm.cdsDBsDestroyIt.ChangedInPlace();
    } else {
        if (side == ShelfSide::Restock) dm.ReopenBestelitems();
        dm.ReopenDestroyIt();
    }
    ScanText(side).clear();
    quantity = 1;
    if (booked) ++bookedScans_;
    Tell(side, booked);
}

bool TShelfCheck::AddOrInsertOrderLine(int orderNumber, int apn, bool lineExists) {
    TDMsales& dm = *DMsales;
    const std::string order = std::to_string(orderNumber);
    const std::string amount = std::to_string(quantity);
    if (lineExists) {
        dm.ResetQueryTrans();
        dm.DBsQueryTrans.Add("update bestelregels set aantal=aantal+" + amount);
        dm.DBsQueryTrans.Add(" where bestelnummer=" + order + " and apn=" + std::to_string(apn));
    } else {
        const int line = NextLineNumber(order);
        dm.ResetQueryTrans();
        dm.DBsQueryTrans.Add("insert into bestelregels values(" + order + "," + std::to_string(line) + "," +
                             std::to_string(apn) + "," + amount + ")");
    }
    return ExecQueryTransGuarded(dm);
}

void TShelfCheck::EditQuantity(ShelfSide side) {
    EditLineQuantity(LinesOf(side), " uit bestelling " + OrderOf(side).AsString("levorderref"));
    if (side == ShelfSide::ReturnAndDestroy)
        DMsales->ReopenDestroyIt();
    else
        DMsales->ReopenBestelitems();
}

void TShelfCheck::CheckQuantity() {
    if (quantity >= 1) return;
    quantity = 1;
    Person().Inform("Het aantal moet minimaal 1 zijn.");
}

std::string TShelfCheck::ScanCountText() const {
    return "Gescand: " + std::to_string(bookedScans_) + "  Niet herkend: " + std::to_string(unrecognisedCodes_.size());
}

void TShelfCheck::ShowUnrecognisedCodes() const {
    if (unrecognisedCodes_.empty()) {
        Person().Inform("Alle scans van dit bezoek zijn herkend.");
        return;
    }
    std::string text = "Niet herkend bij dit bezoek:";
    for (const std::string& code : unrecognisedCodes_) text += "\n" + code;
    Person().Inform(text);
}
