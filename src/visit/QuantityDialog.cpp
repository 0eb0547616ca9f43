#include "visit/QuantityDialog.h"

#include "base/PersonPort.h"
#include "context/GuardedStatements.h"
#include "store/SalesDM.h"

void TQuantityDialog::PrepareQuantityDialog() {
    title = "ZIVOSales // Nieuw aantal";
    Tag = 0;
    quantity = 1;
}

void TQuantityDialog::ApplyNewQuantity() {
    TDMsales& dm = *DMsales;
    const std::string target = " where bestelnummer=" + QuantityOrderNumber + " and linenummer=" + QuantityLineNumber;
    dm.ResetQueryTrans();
    if (quantity != 0) {
        dm.DBsQueryTrans.Add("update bestelregels set aantal=" + std::to_string(quantity));
        dm.DBsQueryTrans.Add(target);
        ExecQueryTransGuarded(dm);
        return;
    }
    // Batch codes go before their line; a failed batch-code delete does not stop the line delete.
    dm.DBsQueryTrans.Add("delete from bestelserienrs");
    dm.DBsQueryTrans.Add(target);
    ExecQueryTransGuarded(dm);
    dm.ResetQueryTrans();
    dm.DBsQueryTrans.Add("delete from bestelregels");
    dm.DBsQueryTrans.Add(target);
    ExecQueryTransGuarded(dm);
}

void TQuantityDialog::Confirm() {
    ApplyNewQuantity();
    Tag = 1;
}

TQuantityDialog EditLineQuantity(const RowList& lines, const std::string& titleEnding) {
    TQuantityDialog dialog;
    if (!lines.Active() || lines.IsEmpty()) return dialog;
    dialog.PrepareQuantityDialog();
    dialog.title = "ZIVOSales // Nieuw aantal voor APN " + lines.AsString("apn") + titleEnding;
    dialog.quantity = lines.AsInteger("aantal");
    dialog.QuantityOrderNumber = lines.AsString("bestelnummer");
    dialog.QuantityLineNumber = lines.AsString("linenummer");
    Person().ShowModal(Screen::NewAantal, &dialog);
    return dialog;
}
