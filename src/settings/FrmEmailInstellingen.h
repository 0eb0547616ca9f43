// The screen FormEmailInstellingen, opened from the settings screen: the mail server, its
// login, the sender, "Pakbon mailen na ondertekenen", "Test e-mail", OK and "Terug".
#pragma once

#include "settings/MailSettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QShowEvent;
class SpinEdit;

class TFormEmailInstellingen : public QDialog {
public:
    explicit TFormEmailInstellingen(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ButtonTestEmailClick();
    void ButtonEmailOKClick();
    void ButtonEmailTerugClick();
    MailValues EditedValues() const;

    QLineEdit* EditMailServer;
    SpinEdit* SpinEditMailPoort;
    QLineEdit* EditMailGebruiker;
    QLineEdit* EditMailWachtwoord;
    QLineEdit* EditMailAfzender;
    QCheckBox* CheckBoxPakbonMailen;
    QPushButton* ButtonTestEmail;
    QPushButton* ButtonEmailOK;
    QPushButton* ButtonEmailTerug;
};
