// The daily overview screen FormOverzichtZIVOSales: whether orders are still open or wait
// for upload, the recent orders, "Herschrijf" and the web shop's order page. Owns the
// overview's logic.
#pragma once

#include "backoffice/DailyOverview.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QShowEvent;

class TFormOverzichtZIVOSales : public QDialog {
public:
    explicit TFormOverzichtZIVOSales(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void CheckBoxWeekoverzichtClick();
    void ButtonHerschrijfBestandClick();
    void ButtonCheckWebshopClick();
    void ButtonCloseZIVOOverzichtClick();
    void ButtonPakbonClick();
    void ButtonDocumentenClick();
    void Redraw();

    TDailyOverview logic_;
    QLabel* LabelOpenBestellingen;
    QLabel* LabelFilesTeUploaden;
    QPushButton* ButtonHerschrijfBestand;
    QCheckBox* CheckBoxWeekoverzicht;
    QPushButton* ButtonCloseZIVOOverzicht;
    QPushButton* ButtonCheckWebshop;
    QPushButton* ButtonPakbon;
    QPushButton* ButtonDocumenten;
};
