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

// The rows of the list that hold the article.
std::vector<size_t> ListedLinesOf(RowList& lines, const std::string& apn) {
    const RowData& rows = lines.Data();
    const auto apnColumn = static_cast<size_t>(rows.FieldIndex("apn"));
    std::vector<size_t> found;
    for (size_t row = 0; row < rows.RowCount(); ++row)
        if (!rows.IsNull(row, apnColumn) && rows.Text(row, apnColumn) == apn) found.push_back(row);
    return found;
}

// A raise shown without reading the list again: the listed lines of the article get the
// amount, as the statement gave it to each of them; a list that hides lines of 0 lets go
// of those the raise brought to 0.
void RaiseListedLines(RowList& lines, const std::vector<size_t>& listed, int amount, bool hidesZero) {
    RowData& rows = lines.Rows();
    const auto quantityColumn = static_cast<size_t>(rows.FieldIndex("aantal"));
    for (auto row = listed.rbegin(); row != listed.rend(); ++row) {
        const int raised = rows.Number(*row, quantityColumn) + amount;
        if (hidesZero && raised == 0)
            rows.EraseRow(*row);
        else
            rows.SetCell(*row, quantityColumn, std::to_string(raised));
    }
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
    const std::vector<size_t> listed = ListedLinesOf(LinesOf(side), apn);
    const bool lineExists = LinesOf(side).Locate("apn", apn);
    const std::optional<uint64_t> changed =
        WriteOrderLine(OrderOf(side).AsInteger("bestelnummer"), dm.cdsDBsAPNinfo.AsInteger("APN"), lineExists);
    const bool booked = changed.has_value();

    dm.CloseAPNinfo();
    // A raise is shown in place when it changed exactly the listed lines of the article (after
    // a restock raise the untouched 50 % list only goes back to its first row). A raise that
    // brought back a line of 0, which the 50 % list hides, a new line or a failure has the
    // lists read again.
    const bool raisedListedLines = booked && lineExists && !listed.empty() && *changed == listed.size() &&
                                   dm.cdsDBsBestelitems.Active() && dm.cdsDBsDestroyIt.Active();
    if (raisedListedLines && side == ShelfSide::Restock) {
        RaiseListedLines(dm.cdsDBsBestelitems, listed, quantity, false);
        dm.cdsDBsDestroyIt.ChangedInPlace();
    } else if (raisedListedLines) {
        RaiseListedLines(dm.cdsDBsDestroyIt, listed, quantity, true);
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
    return WriteOrderLine(orderNumber, apn, lineExists).has_value();
}

std::optional<uint64_t> TShelfCheck::WriteOrderLine(int orderNumber, int apn, bool lineExists) {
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
    return ExecQueryTransCounted(dm);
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
