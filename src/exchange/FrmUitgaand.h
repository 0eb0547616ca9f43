// The outbox screen FormUitgaand: what has not left the van, one row each, with "Nu
// versturen", "Opnieuw", "Adres wijzigen" (with the new address in the field beside it),
// "Verwijderen" and "Terug". While it shows, it follows the background sender's work.
#pragma once

#include "exchange/OutboxScreen.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QShowEvent;
class QTableWidget;
class QTimer;

class TFormUitgaand : public QDialog {
public:
    explicit TFormUitgaand(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void DBGridUitgaandSelect();
    void ButtonNuVersturenClick();
    void ButtonOpnieuwClick();
    void ButtonAdresWijzigenClick();
    void ButtonVerwijderenClick();
    void ButtonUitgaandSluitenClick();
    // Reads the rows again when the sender changed something since the last look.
    void FollowSender();
    void ShowRows();

    TOutboxScreen logic_;
    unsigned long long seenGeneration_ = 0;
    QTableWidget* DBGridUitgaand;
    QLineEdit* EditAdres;
    QPushButton* ButtonNuVersturen;
    QPushButton* ButtonOpnieuw;
    QPushButton* ButtonAdresWijzigen;
    QPushButton* ButtonVerwijderen;
    QPushButton* ButtonUitgaandSluiten;
    QTimer* senderWatch_;
};
