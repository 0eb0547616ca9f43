// The shelf check screen FormSchapcontrole: two scan fields fed by the barcode scanner
// (50 % and 100 % credit), the quantity for the next scan and the lines of both orders.
// REQUIRES: DMsales exists (the grids are bound to its lists).
#pragma once

#include "visit/ShelfCheck.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;
class SpinEdit;

class TFormSchapcontrole : public QDialog {
public:
    explicit TFormSchapcontrole(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void EditScanReturnAndDestroyKeyDown();
    void EditScanRestockKeyDown();
    void SpinEditRetourAantalExit();
    void SpinEditRetourAantalKeyDown();
    void ButtonEditDestroyaantalClick();
    void ButtonEditRetouraantalClick();
    void ButtonSchapcontroleSluitenClick();
    void ButtonSchapTellingClick();

    // Copies the fields into the logic, runs the operation, shows the logic's values again.
    void Run(const std::function<void()>& operation);
    void Redraw();
    void FocusScanField();

    TShelfCheck logic_;
    SpinEdit* SpinEditRetourAantal;
    QLineEdit* ScanField(ShelfSide side) const;

    QLineEdit* EditScanReturnAndDestroy;
    QPushButton* ButtonEditDestroyaantal;
    QLineEdit* EditScanRestock;
    QPushButton* ButtonEditRetouraantal;
    QPushButton* ButtonSchapcontroleSluiten;
    QPushButton* ButtonSchapTelling;
    QTableView* DBGridReturnAndDestroy;
    QTableView* DBGridRestock;
};
