#include "visit/QuantityDialog.h"

#include "base/PersonPort.h"
#include "store/SalesDM.h"

TQuantityDialog QuantityDialog;

void TQuantityDialog::PrepareQuantityDialog() {
    title = "ZIVOSales // Nieuw aantal";
    Tag = 0;
    quantity = 1;
    write = QuantityWrite::OnConfirm;
}

std::vector<StatementText> TQuantityDialog::NewQuantityStatements() const {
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

int EditLineQuantity(const RowList& lines, const std::string& titleEnding, QuantityWrite write) {
    if (!lines.Active() || lines.IsEmpty()) return 0;
    QuantityDialog.PrepareQuantityDialog();
    QuantityDialog.title = "ZIVOSales // Nieuw aantal voor APN " + lines.AsString("apn") + titleEnding;
    QuantityDialog.quantity = lines.AsInteger("aantal");
    QuantityDialog.QuantityOrderNumber = lines.AsString("bestelnummer");
    QuantityDialog.QuantityLineNumber = lines.AsString("linenummer");
    QuantityDialog.write = write;
    Person().ShowModal(Screen::NewAantal);
    return QuantityDialog.Tag;
}
