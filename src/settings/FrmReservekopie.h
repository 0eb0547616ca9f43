// The backup screen FormReservekopie, opened by "Reservekopie" on the settings screen (and
// by "Reservekopie" on the management screen while no passphrase is set): the passphrase
// typed twice, the folder, and "Reservekopie terugzetten".
#pragma once

#include "settings/BackupSettingsScreen.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormReservekopie : public QDialog {
public:
    explicit TFormReservekopie(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ButtonReservekopieOKClick();
    void ButtonReservekopieTerugzettenClick();
    void Redraw();
    // The file to restore, chosen in Qt's own file dialog (a full path may be typed); empty
    // when none was chosen.
    QString ChooseBackupFile();

    TBackupSettingsScreen logic_;

    QLineEdit* EditWachtwoordReservekopie;
    QLineEdit* EditWachtwoordHerhalen;
    QLabel* LabelWachtwoordStand;
    QLineEdit* EditMapReservekopie;
    QLabel* LabelLaatsteReservekopie;
    QPushButton* ButtonReservekopieTerugzetten;
    QPushButton* ButtonReservekopieOK;
    QPushButton* ButtonReservekopieTerug;
};

// The box "Wachtwoord reservekopie" of a restore: one hidden field and OK.
class TFormWachtwoordReservekopie : public QDialog {
public:
    explicit TFormWachtwoordReservekopie(QWidget* parent = nullptr);
    QString Passphrase() const;

private:
    QLineEdit* EditWachtwoord;
};
