// The quantity dialog's logic: one small modal dialog that every visit screen uses to
// change the quantity of an existing order line. The dialog writes the new quantity
// itself; 0 removes the line together with its batch codes.
#pragma once

#include "base/PersonPort.h"
#include "context/GuardedStatements.h"
#include "store/RowList.h"

#include <string>
#include <vector>

// Who writes the quantity confirmed in the dialog: the dialog itself, or the caller, which
// then writes it together with a change of its own as one unit.
enum class QuantityWrite { OnConfirm, ByCaller };

class TQuantityDialog : public ModalState {
public:
    // Title, Tag 0, quantity 1, both pick-lists on their prompt.
    void PrepareQuantityDialog();
    // Writes the quantity to the target line; every statement is guarded on its own.
    void ApplyNewQuantity();
    // The statements that write the quantity: the new quantity, or for 0 the removal of
    // the line's batch codes and then of the line.
    std::vector<StatementText> NewQuantityStatements() const;
    // "OK" and Enter released in the quantity field: apply (unless the caller writes), then Tag 1.
    void Confirm();
    // The tens and units lists: item index i adds 10 × i or i. Index 0 is the prompt.
    void AddTens(int index) { quantity += 10 * index; }
    void AddUnits(int index) { quantity += index; }

    std::string title = "ZIVOSales // Nieuw aantal";
    int quantity = 1;
    int Tag = 0;
    // The target line, as decimal digits copied into the statements.
    std::string QuantityOrderNumber;
    std::string QuantityLineNumber;
    QuantityWrite write = QuantityWrite::OnConfirm;
};

// The calling contract for a line of a visit screen's list: prepares a dialog with
// "ZIVOSales // Nieuw aantal voor APN " + the line's apn + titleEnding, the line's
// quantity and target, and shows it modally on that dialog. Returns the dialog as the
// person left it (Tag 1 after OK); on an empty or closed list nothing is shown and its
// Tag is 0.
TQuantityDialog EditLineQuantity(const RowList& lines, const std::string& titleEnding,
                                 QuantityWrite write = QuantityWrite::OnConfirm);
