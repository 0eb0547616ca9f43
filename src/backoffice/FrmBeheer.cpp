/*
 * Builds the management dialog with its widgets at fixed pixel positions. Each button is wired to
 * a handler run through RunHandler, which either starts a back-office operation or opens another
 * screen modally. The dialog registers as Screen::Beheer and listens to the global redraw request,
 * which refreshes its caption and the last-backup text. Only a show started by the application,
 * not a spontaneous one, runs ShowManagement.
 */
#include "backoffice/FrmBeheer.h"

#include "backoffice/DeliveryNoteScreen.h"
#include "backoffice/Management.h"
#include "backup/Backup.h"
#include "base/PersonPort.h"
#include "context/Selection.h"
#include "exchange/ListSync.h"
#include "exchange/MailSender.h"
#include "exchange/OrderUpload.h"
#include "exchange/VanStockSync.h"
#include "ui/Handlers.h"
#include "ui/ScreenRegistry.h"
#include "ui/TouchStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TFormBeheer::TFormBeheer(QWidget* parent) : QDialog(parent) {
    SetUpScreen(this, "FormBeheer", Q(WindowTitles.management), 934, 662, 25);
    QWidget* panel = MakePanel(this, "PanelBeheer");
    ButtonSelectKlant = MakeButton(panel, "ButtonSelectKlant", "Selecteer klant", 40, 5, 233, 75);
    ButtonInzien = MakeButton(panel, "ButtonInzien", "Inzien", 40, 94, 233, 75);
    MakeWrappedLabel(panel, "LabelInzienEnOpnieuw", "bestellingen van deze klant inzien (en leeggooien)", 296, 115, 555,
                     30);
    ButtonBestellingKlaar = MakeButton(panel, "ButtonBestellingKlaar", "Klaar", 40, 175, 233, 75);
    MakeWrappedLabel(panel, "LabelBestellingKlaar", "bestellingen van deze klant zijn af", 296, 196, 374, 30);
    ButtonSendBestellingen = MakeButton(panel, "ButtonSendBestellingen", "Upload bestellingen", 40, 256, 233, 75);
    ButtonSync = MakeButton(panel, "ButtonSync", "Sync lijsten", 40, 338, 233, 75);
    MakeLabel(panel, "LabelSync", "assortiment en klanten", 296, 359, 251, 30);
    SyncVrd = MakeButton(panel, "SyncVrd", "Sync voorraad", 40, 418, 233, 75);
    MakeLabel(panel, "LabelSyncVrd", "wat zit er in de bus", 296, 439, 213, 30);
    ButtonOverzicht = MakeButton(panel, "ButtonOverzicht", "Overzicht", 40, 499, 233, 75);
    ButtonInstellingen = MakeWrappedButton(panel, "ButtonInstellingen", "Instellingen", 40, 578, 233, 75);
    ButtonBeheerSluiten = MakeButton(panel, "ButtonBeheerSluiten", "Terug", 789, 5, 121, 104);
    ButtonResetDBconnection =
        MakeWrappedButton(panel, "ButtonResetDBconnection", "Reset database connectie", 789, 552, 121, 101);
    // Beside "Klaar", in the free space right of its label.
    ButtonPakbon = MakeButton(panel, "ButtonPakbon", "Pakbon", 789, 175, 121, 75);
    // Beside "Overzicht", in space the layout leaves free.
    ButtonDagafsluiting = MakeButton(panel, "ButtonDagafsluiting", "Dagafsluiting", 296, 499, 233, 75);
    // The morning's count beside the evening's.
    ButtonLaadcontrole = MakeButton(panel, "ButtonLaadcontrole", "Laadcontrole", 545, 499, 233, 75);
    // The backup in the free right column, and when the last one was made under the counts.
    ButtonReservekopie = MakeWrappedButton(panel, "ButtonReservekopie", "Reservekopie", 789, 256, 121, 104);
    // The label starts empty and gets its text only in Redraw, from LastBackupText.
    LabelLaatsteReservekopie = MakeLabel(panel, "LabelLaatsteReservekopie", "", 296, 590, 480, 50);
    // A smaller font, word wrap and top alignment let a longer text take two lines within the
    // 50-pixel height.
    LabelLaatsteReservekopie->setFont(TouchFont(15));
    LabelLaatsteReservekopie->setWordWrap(true);
    LabelLaatsteReservekopie->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    connect(ButtonSelectKlant, &QPushButton::clicked, this, [this] { ButtonSelectKlantClick(); });
    connect(ButtonInzien, &QPushButton::clicked, this, [this] { ButtonInzienClick(); });
    connect(ButtonBestellingKlaar, &QPushButton::clicked, this, [this] { ButtonBestellingKlaarClick(); });
    connect(ButtonSendBestellingen, &QPushButton::clicked, this, [this] { ButtonSendBestellingenClick(); });
    connect(ButtonSync, &QPushButton::clicked, this, [this] { ButtonSyncClick(); });
    connect(SyncVrd, &QPushButton::clicked, this, [this] { SyncVrdClick(); });
    connect(ButtonOverzicht, &QPushButton::clicked, this, [this] { ButtonOverzichtClick(); });
    connect(ButtonInstellingen, &QPushButton::clicked, this, [this] { ButtonInstellingenClick(); });
    connect(ButtonResetDBconnection, &QPushButton::clicked, this, [this] { ButtonResetDBconnectionClick(); });
    connect(ButtonBeheerSluiten, &QPushButton::clicked, this, [this] { ButtonBeheerSluitenClick(); });
    connect(ButtonPakbon, &QPushButton::clicked, this, [this] { ButtonPakbonClick(); });
    connect(ButtonDagafsluiting, &QPushButton::clicked, this, [this] { ButtonDagafsluitingClick(); });
    connect(ButtonLaadcontrole, &QPushButton::clicked, this, [this] { ButtonLaadcontroleClick(); });
    connect(ButtonReservekopie, &QPushButton::clicked, this, [this] { ButtonReservekopieClick(); });
    // The signal is global, so this screen redraws on every request, even ones made for other
    // screens. The caption therefore follows WindowTitles.management.
    connect(&ScreenState::Instance(), &ScreenState::redrawRequested, this, [this] { Redraw(); });
    RegisterScreen(Screen::Beheer, this);
}

void TFormBeheer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // In Qt, spontaneous show events come from the window system, for example on restoring a
    // minimised window. Only shows the application starts reload the management state.
    if (!event->spontaneous()) FormShow();
}

void TFormBeheer::FormShow() { RunHandler(ShowManagement); }

void TFormBeheer::ButtonSelectKlantClick() {
    // The management screen closes only when a customer was actually selected. A cancelled
    // selection leaves it open.
    RunHandler([this] {
        if (SelectCustomerFromManagement()) close();
    });
}

void TFormBeheer::ButtonInzienClick() {
    RunHandler([] { Person().ShowModal(Screen::Besteloverzicht); });
}

// This finishes the visit whose note the Pakbon button below then shows as the last finished one.
void TFormBeheer::ButtonBestellingKlaarClick() { RunHandler(FinishCustomerVisit); }

// The queued mails go too, in the background, while the orders are uploaded.
void TFormBeheer::ButtonSendBestellingenClick() {
    RunHandler([] {
        SendQueuedMailsSoon();
        UploadOrders();
    });
}

void TFormBeheer::ButtonSyncClick() { RunHandler(SyncLists); }

void TFormBeheer::SyncVrdClick() { RunHandler(SyncVanStock); }

void TFormBeheer::ButtonOverzichtClick() {
    RunHandler([] { Person().ShowModal(Screen::OverzichtZIVOSales); });
}

void TFormBeheer::ButtonInstellingenClick() {
    RunHandler([] { Person().ShowModal(Screen::Instellingen); });
}

void TFormBeheer::ButtonResetDBconnectionClick() { RunHandler(ResetDatabaseConnection); }

void TFormBeheer::ButtonBeheerSluitenClick() {
    RunHandler([this] { close(); });
}

void TFormBeheer::ButtonPakbonClick() {
    // When no visit has been finished yet, this only informs the person and shows no screen.
    RunHandler([] { ShowLastVisitsDeliveryNote(); });
}

void TFormBeheer::ButtonDagafsluitingClick() {
    RunHandler([] { Person().ShowModal(Screen::Dagafsluiting); });
}

void TFormBeheer::ButtonLaadcontroleClick() {
    RunHandler([] { Person().ShowModal(Screen::Laadcontrole); });
}

void TFormBeheer::ButtonReservekopieClick() { RunHandler(MakeBackupNow); }

// The caption is reset on each redraw because WindowTitles.management can change while the screen
// exists.
void TFormBeheer::Redraw() {
    setWindowTitle(Q(WindowTitles.management));
    LabelLaatsteReservekopie->setText(Q(LastBackupText()));
}
