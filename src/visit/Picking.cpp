#include "visit/Picking.h"

#include "base/PersonPort.h"
#include "base/WholeNumber.h"
#include "context/GuardedStatements.h"
#include "context/Selection.h"
#include "store/SalesDM.h"
#include "visit/CustomerSelection.h"
#include "visit/OrderLines.h"
#include "visit/QuantityDialog.h"
#include "visit/ScannedCode.h"

namespace {
std::string ApnText(int apn) { return std::to_string(apn); }
}  // namespace

void TPicking::FormShow() {
    TDMsales& dm = *DMsales;
    title = "ZIVOSales // Verzamelen - " + SelectedCustomerText;
    LocateVisitOrder("backorder");
    ToPickOrderNumber = dm.cdsDBsBestel.AsString("bestelnummer");
    dm.CloseDestroy();
    dm.CloseBestel();
    dm.DBsDestroy.SetLine(7, "where bestelnummer=" + ToPickOrderNumber);
    dm.OpenDestroy();
    dm.OpenBestel();
    LocateVisitOrder("aanvul");
    PickedOrderNumber = dm.cdsDBsBestel.AsString("bestelnummer");
    PageControlVerzamelgridsChange(PickingTab::ToPick);
    quantity = 1;
    scanText.clear();
    focus = FocusRequest::ScanField;
}

std::optional<int> TPicking::ApnFromScan() {
    const std::optional<ScannedCode> code = ReadScannedCode(scanText, [this] { Tell(false); });
    if (!code) return std::nullopt;
    if (code->kind == ScannedCode::Kind::Apn) return static_cast<int>(code->number);
    return ApnOfEan(code->number);
}

int AvailableStock(int apn) {
    NamedQuery& calc = DMsales->SQLCalc;
    calc.Close();
    calc.Clear();
    calc.Add("select convert( (select ifnull(aantal,0) from voorraad where apn=assortiment.APN) - ");
    calc.Add(
        "(select ifnull(sum(aantal),0) from bestelregels where apn=assortiment.APN and bestelnummer in "
        "(select bestelnummer from bestelling where levorderref='aanvul')) + ");
    calc.Add(
        "(select ifnull(sum(aantal),0) from bestelregels where apn=assortiment.APN and bestelnummer in "
        "(select bestelnummer from bestelling where levorderref='restock')) ");
    calc.Add(",signed) as 'clc' from assortiment where apn=" + ApnText(apn));
    calc.Open();
    const RowData result = calc.TakeResult();
    calc.Close();
    const int column = result.FieldIndex("clc");
    if (column < 0 || result.RowCount() == 0 || result.IsNull(0, column)) return 0;
    return static_cast<int>(LeadingWholeNumber(result.Text(0, column)));
}

std::optional<int> TPicking::CheckScannedArticle(bool scanMode) {
    if (!AcceptScannedCode(scanText, [this] { Tell(false); })) {
        focus = FocusRequest::ScanField;
        return std::nullopt;
    }
    if (scanText.size() > kBatchCodeLength) {
        TellRefused("De gescande code is langer dan " + std::to_string(kBatchCodeLength) +
                    " tekens en kan niet als batchcode bewaard worden.");
        focus = FocusRequest::ScanField;
        return std::nullopt;
    }
    const std::optional<int> apn = ApnFromScan();
    if (!apn) {
        focus = FocusRequest::ScanField;
        return std::nullopt;
    }
    RowList& toPick = DMsales->cdsDBsDestroyIt;
    if (!toPick.Locate("apn", ApnText(*apn))) {
        TellRefused("Dit product (APN " + ApnText(*apn) + ") moest niet meer gepakt worden.");
        RefuseScan();
        return std::nullopt;
    }
    const int outstanding = toPick.AsInteger("aantal");
    if (scanMode) quantity = outstanding;
    if (outstanding < quantity) {
        TellRefused("Van dit product (APN " + ApnText(*apn) + ") moesten er maar " + std::to_string(outstanding) +
                    " gepakt worden.");
        quantity = outstanding;
        focus = FocusRequest::QuantityField;
        return std::nullopt;
    }
    if (!scanMode) return apn;

    const int available = AvailableStock(*apn);
    if (available < quantity) {
        Tell(false);
        const Answer answer =
            Person().Ask("Van dit product (APN " + ApnText(*apn) + ") zijn er maar " + std::to_string(available) +
                             " op voorraad. Toch doorgaan met uitleveren (zelf juiste aantal "
                             "invullen)?",
                         false);
        if (answer != Answer::Yes) {
            RefuseScan();
            return std::nullopt;
        }
        quantity = available;
    } else {
        Tell(true);
    }
    focus = FocusRequest::QuantityField;
    return apn;
}

void TPicking::TellRefused(const std::string& message) {
    Tell(false);
    Person().Inform(message);
}

void TPicking::RefuseScan() {
    quantity = 1;
    focus = FocusRequest::ScanField;
}

void TPicking::RecordPick() {
    const std::optional<int> apn = CheckScannedArticle(false);
    if (!apn) return;
    if (quantity < 0) {
        TellRefused("Een aantal kleiner dan 0 kan niet");
        focus = FocusRequest::QuantityField;
        return;
    }
    TDMsales& dm = *DMsales;
    const RowList& toPick = dm.cdsDBsDestroyIt;
    const std::string toPickLine = toPick.AsString("linenummer");
    const int outstanding = toPick.AsInteger("aantal");
    const std::string pickedLine = std::to_string(NextLineNumber(PickedOrderNumber));
    const std::string pickedKey = PickedOrderNumber + "," + pickedLine + "," + ApnText(*apn);

    // One step for the person, one unit for the store: the to-pick line, the picked line
    // and its batch code change together or not at all.
    const bool written = ExecAllOrNothing(
        dm, {
                {{quantity < outstanding ? "update bestelregels set aantal=" + std::to_string(outstanding - quantity)
                                         : std::string("delete from bestelregels "),
                  " where bestelnummer=" + ToPickOrderNumber + " and linenummer=" + toPickLine},
                 {}},
                {{"insert into bestelregels values(" + pickedKey + "," + std::to_string(quantity) + ")"}, {}},
                {{"insert into bestelserienrs values(" + pickedKey + ",:serienummer)"},
                 {{"serienummer", SqlValue::Str(scanText)}}},
            });

    dm.ReopenDestroyIt();
    dm.ReopenBestelitems();
    scanText.clear();
    quantity = 1;
    focus = FocusRequest::ScanField;
    Tell(written);
}

void TPicking::ChangePickedLineQuantity() {
    TDMsales& dm = *DMsales;
    RowList& picked = dm.cdsDBsBestelitems;
    if (picked.IsEmpty()) return;
    const std::string apn = picked.AsString("apn");
    const int old = picked.AsInteger("aantal");
    const TQuantityDialog dialog = EditLineQuantity(picked, " uit aanvul-bestelling", QuantityWrite::ByCaller);
    if (dialog.Tag != 1) return;
    // The picked line's new quantity and the difference put back change together.
    std::vector<StatementText> correction = dialog.NewQuantityStatements();
    correction.push_back(PutBackStatement(apn, old - dialog.quantity));
    ExecAllOrNothing(dm, correction);
    dm.ReopenBestelitems();
    picked.Locate("apn", apn);
    dm.ReopenDestroyIt();
    dm.cdsDBsDestroyIt.Locate("apn", apn);
}

// The statement that puts the difference back: a to-pick line of the article takes it; an
// article that was picked completely gets a new to-pick line with it.
StatementText TPicking::PutBackStatement(const std::string& apn, int difference) {
    RowList& toPick = DMsales->cdsDBsDestroyIt;
    if (toPick.Locate("apn", apn))
        return {{"update bestelregels set aantal= aantal+ " + std::to_string(difference),
                 " where bestelnummer=" + ToPickOrderNumber + " and linenummer=" + toPick.AsString("linenummer")},
                {}};
    const int line = NextLineNumber(ToPickOrderNumber);
    return {{"insert into bestelregels values(" + ToPickOrderNumber + "," + std::to_string(line) + "," + apn + "," +
             std::to_string(difference) + ")"},
            {}};
}

void TPicking::PageControlVerzamelgridsChange(PickingTab shown) {
    tab = shown;
    okEnabled = shown == PickingTab::ToPick;
    editEnabled = shown == PickingTab::Picked;
}
