/*
 * The mail settings dialog copies the stored MailValues into its fields on each show that the
 * program makes, and gathers the typed values again for the test and for OK. Testing uses the
 * typed values without storing them. OK stores them through SaveMailSettings and closes only when
 * that succeeds. All work runs inside RunHandler.
 */
#include "settings/FrmEmailInstellingen.h"

#include "ui/Handlers.h"
#include "ui/ScreenRegistry.h"
#include "ui/SpinEdit.h"
#include "ui/TouchStyle.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TFormEmailInstellingen::TFormEmailInstellingen(QWidget* parent) : QDialog(parent) {
    SetUpScreen(this, "FormEmailInstellingen", "ZIVO // E-mail instellingen", 700, 480, 25);
    QWidget* panel = MakePanel(this, "PanelEmailInstellingen");
    MakeLabel(panel, "LabelMailServer", "Server", 32, 30, 200, 30);
    EditMailServer = MakeEdit(panel, "EditMailServer", 250, 26, 420, 38);
    MakeLabel(panel, "LabelMailPoort", "Poort", 32, 76, 200, 30);
    // The spin box starts at kDefaultMailPort until FormShow sets the stored port.
    SpinEditMailPoort = MakeSpinEdit(panel, "SpinEditMailPoort", 250, 72, 121, 40, kDefaultMailPort);
    MakeLabel(panel, "LabelMailGebruiker", "Gebruiker", 32, 122, 200, 30);
    EditMailGebruiker = MakeEdit(panel, "EditMailGebruiker", 250, 118, 420, 38);
    MakeLabel(panel, "LabelMailWachtwoord", "Wachtwoord", 32, 168, 200, 30);
    EditMailWachtwoord = MakeMaskedEdit(panel, "EditMailWachtwoord", 250, 164, 420, 38);
    MakeLabel(panel, "LabelMailAfzender", "Afzender", 32, 214, 200, 30);
    EditMailAfzender = MakeEdit(panel, "EditMailAfzender", 250, 210, 420, 38);
    CheckBoxPakbonMailen =
        MakeCheckBox(panel, "CheckBoxPakbonMailen", "Pakbon mailen na ondertekenen", 32, 268, 638, 38);
    ButtonTestEmail = MakeWrappedButton(panel, "ButtonTestEmail", "Test e-mail", 32, 372, 170, 89);
    ButtonEmailOK = MakeButton(panel, "ButtonEmailOK", "OK", 420, 372, 97, 89);
    ButtonEmailTerug = MakeButton(panel, "ButtonEmailTerug", "Terug", 550, 372, 120, 89);

    connect(ButtonTestEmail, &QPushButton::clicked, this, [this] { ButtonTestEmailClick(); });
    connect(ButtonEmailOK, &QPushButton::clicked, this, [this] { ButtonEmailOKClick(); });
    connect(ButtonEmailTerug, &QPushButton::clicked, this, [this] { ButtonEmailTerugClick(); });
    RegisterScreen(Screen::EmailInstellingen, this);
}

void TFormEmailInstellingen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show from the window system keeps the typed values. Only a show made by the
    // program reloads them.
    if (!event->spontaneous()) FormShow();
}

void TFormEmailInstellingen::FormShow() {
    RunHandler([this] {
        // The settings are read again before the fields are filled, so the fields show what is
        // stored now.
        LoadSettings();
        const MailValues values = MailValuesOf(Settings);
        EditMailServer->setText(Q(values.server));
        SpinEditMailPoort->SetWholeValue(values.port);
        EditMailGebruiker->setText(Q(values.user));
        EditMailWachtwoord->setText(Q(values.password));
        EditMailAfzender->setText(Q(values.sender));
        CheckBoxPakbonMailen->setChecked(values.mailSignedDeliveryNote);
    });
}

void TFormEmailInstellingen::ButtonTestEmailClick() {
    // The widgets are read before RunHandler, and the captured copy is what gets tested, even if
    // unsaved.
    const MailValues typed = EditedValues();
    RunHandler([typed] { TestMail(typed); });
}

void TFormEmailInstellingen::ButtonEmailOKClick() {
    const MailValues typed = EditedValues();
    RunHandler([this, typed] {
        // If SaveMailSettings returns false, the dialog stays open with the typed values.
        if (SaveMailSettings(typed)) close();
    });
}

void TFormEmailInstellingen::ButtonEmailTerugClick() {
    RunHandler([this] { close(); });
}

MailValues TFormEmailInstellingen::EditedValues() const {
    // The values are listed in the order MailValues takes them: server, port, user, password,
    // sender and the delivery-note flag.
    return {L(EditMailServer->text()),     SpinEditMailPoort->WholeValue(), L(EditMailGebruiker->text()),
            L(EditMailWachtwoord->text()), L(EditMailAfzender->text()),     CheckBoxPakbonMailen->isChecked()};
}
