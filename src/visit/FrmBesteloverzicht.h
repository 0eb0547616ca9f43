// The order overview screen FormBesteloverzicht: the listed open orders on the left, the
// lines of the touched order on the right, and "Weggooien" for all of a customer's open
// orders or the touched one. Owns the overview's logic.
#pragma once

#include "visit/OrderOverview.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QShowEvent;

class TFormBesteloverzicht : public QDialog {
public:
    explicit TFormBesteloverzicht(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void RadioGroupWelkeLeeggooienClick(int index);
    void ButtonOpnieuwClick();
    void CheckBoxInzienAlleKlantenClick();
    void ButtonBesteloverzichtSluitenClick();
    void Redraw();

    TOrderOverview logic_;
    QRadioButton* RadioAllemaal;
    QRadioButton* RadioGeselecteerde;
    QPushButton* ButtonOpnieuw;
    QCheckBox* CheckBoxInzienAlleKlanten;
    QPushButton* ButtonBesteloverzichtSluiten;
};
