/*
 * Prepares and shows the modal quantity dialog for a list line, and turns the confirmed quantity
 * into store statements. EditLineQuantity fills the dialog from the list's current row and shows
 * it. Confirm then either writes the quantity through ApplyNewQuantity or, with ByCaller, leaves
 * NewQuantityStatements to the caller, and sets Tag to 1 so the caller can tell OK from closing.
 */
#include "visit/QuantityDialog.h"

#include "base/PersonPort.h"
#include "store/SalesDM.h"

void TQuantityDialog::PrepareQuantityDialog() {
    title = "ZIVOSales // Nieuw aantal";
    Tag = 0;
    quantity = 1;
    write = QuantityWrite::OnConfirm;
}

std::vector<StatementText> TQuantityDialog::NewQuantityStatements() const {
    // Both numbers are pasted in as text, so they must hold only decimal digits.
    const std::string target = " where bestelnummer=" + QuantityOrderNumber + " and linenummer=" + QuantityLineNumber;
    if (quantity != 0) return {{{"update bestelregels set aantal=" + std::to_string(quantity), target}, {}}};
    // Batch codes go before their line.
    return {{{"delete from bestelserienrs", target}, {}}, {{"delete from bestelregels", target}, {}}};
}

void TQuantityDialog::ApplyNewQuantity() {
    // A failed batch-code delete does not stop the line delete.
    ExecEachGuarded(*DMsales, NewQuantityStatements());
}

void TQuantityDialog::Confirm() {
    if (write == QuantityWrite::OnConfirm) ApplyNewQuantity();
    Tag = 1;
}

TQuantityDialog EditLineQuantity(const RowList& lines, const std::string& titleEnding, QuantityWrite write) {
    TQuantityDialog dialog;
    // The dialog returns before it is prepared, so Tag stays 0 and the caller sees no
    // confirmation.
    if (!lines.Active() || lines.IsEmpty()) return dialog;
    dialog.PrepareQuantityDialog();
    dialog.title = "ZIVOSales // Nieuw aantal voor APN " + lines.AsString("apn") + titleEnding;
    dialog.quantity = lines.AsInteger("aantal");
    dialog.QuantityOrderNumber = lines.AsString("bestelnummer");
    dialog.QuantityLineNumber = lines.AsString("linenummer");
    dialog.write = write;
    Person().ShowModal(Screen::NewAantal, &dialog);
    return dialog;
}
