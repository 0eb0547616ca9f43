/*
 * The main window: each touch button opens its screen through RunHandler and OpenFromMainMenu, and
 * a label over the buttons carries the backup warning. A one-second timer compares
 * MailSenderGeneration with the last generation seen and recounts the "Uitgaand" caption only when
 * it changed. Start-up work runs once, on the first show that is not spontaneous; the check for
 * missing web shop settings runs once, on the first paint after that. ScreenState's redraw
 * requests refresh the title and the warning.
 */
#include "app/FrmZIVOSales.h"

#include "app/MainMenu.h"
#include "backup/Backup.h"
#include "context/Selection.h"
#include "exchange/MailSender.h"
#include "ui/Handlers.h"
#include "ui/TouchStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {
// How often the main menu looks whether the mail sender changed something.
constexpr int kSenderWatchMs = 1000;
}  // namespace

TFormZIVOSales::TFormZIVOSales(QWidget* parent) : QWidget(parent) {
    setObjectName("FormZIVOSales");
    // The window size is fixed because the buttons sit at fixed places: 250 by 250 each, in
    // columns at 80, 432 and 714 and rows at 56 and 336.
    setFixedSize(984, 662);
    setFont(TouchFont(35));
    QWidget* panel = MakePanel(this, "PanelZIVOSales");
    ButtonBeheer = MakeButton(panel, "ButtonBeheer", "Beheer", 80, 56, 250, 250);
    ButtonSchap = MakeButton(panel, "ButtonSchap", "Schapcontrole", 432, 56, 250, 250);
    ButtonAanvullijst = MakeButton(panel, "ButtonAanvullijst", "Aanvullen", 80, 336, 250, 250);
    ButtonPick = MakeButton(panel, "ButtonPick", "Verzamelen", 432, 336, 250, 250);
    ButtonRoute = MakeButton(panel, "ButtonRoute", "Route", 714, 56, 250, 250);
    ButtonUitgaand = MakeButton(panel, "ButtonUitgaand", "Uitgaand", 714, 336, 250, 250);
    // Over the buttons, in colour, while the last backup is more than a day old.
    LabelReservekopie = MakeLabel(panel, "LabelReservekopie", "", 80, 8, 884, 40);
    LabelReservekopie->setFont(TouchFont(25));
    LabelReservekopie->setAlignment(Qt::AlignCenter);
    LabelReservekopie->setStyleSheet("background-color: #f5a623; color: black;");
    // The timer is a child of the window, so it stops and is deleted with it.
    auto* senderWatch = new QTimer(this);

    connect(ButtonBeheer, &QPushButton::clicked, this, [this] { ButtonBeheerClick(); });
    connect(ButtonSchap, &QPushButton::clicked, this, [this] { ButtonSchapClick(); });
    connect(ButtonAanvullijst, &QPushButton::clicked, this, [this] { ButtonAanvullijstClick(); });
    connect(ButtonPick, &QPushButton::clicked, this, [this] { ButtonPickClick(); });
    connect(ButtonRoute, &QPushButton::clicked, this, [this] { ButtonRouteClick(); });
    connect(ButtonUitgaand, &QPushButton::clicked, this, [this] { ButtonUitgaandClick(); });
    connect(senderWatch, &QTimer::timeout, this, [this] { FollowMailSender(); });
    senderWatch->start(kSenderWatchMs);
    connect(&ScreenState::Instance(), &ScreenState::redrawRequested, this, [this] { Redraw(); });
    Redraw();
    // The caption holds the outbox count even before the window is first shown.
    RecountOutbox();
}

void TFormZIVOSales::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example when the window is restored,
    // and must not repeat the start-up.
    if (startedUp_ || event->spontaneous()) return;
    startedUp_ = true;
    // Centres the window on the part of its screen that windows may use.
    move(screen()->availableGeometry().center() - rect().center());
    FormShow();
}

// Back from a screen (a visit finished, orders uploaded, a note mailed): the count again.
void TFormZIVOSales::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Activation before start-up is left alone, since FormShow counts then.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && startedUp_) RecountOutbox();
}

void TFormZIVOSales::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The check waits until start-up has run and then happens on one paint only.
    if (!startedUp_ || settingsChecked_) return;
    settingsChecked_ = true;
    // Queued, so that the main menu is on the screen before the settings screen opens over it.
    if (WebShopSettingsMissing())
        QMetaObject::invokeMethod(
            this, [] { RunHandler([] { Person().ShowModal(Screen::Instellingen); }); }, Qt::QueuedConnection);
}

void TFormZIVOSales::FormShow() {
    RunHandler(StartMainMenu);
    RecountOutbox();
}

void TFormZIVOSales::ButtonBeheerClick() {
    RunHandler([] { OpenFromMainMenu(Screen::Beheer); });
}

void TFormZIVOSales::ButtonSchapClick() {
    RunHandler([] { OpenFromMainMenu(Screen::Schapcontrole); });
}

void TFormZIVOSales::ButtonAanvullijstClick() {
    RunHandler([] { OpenFromMainMenu(Screen::Aanvullen); });
}

void TFormZIVOSales::ButtonPickClick() {
    RunHandler([] { OpenFromMainMenu(Screen::Verzamelen); });
}

void TFormZIVOSales::ButtonRouteClick() {
    RunHandler([] { OpenFromMainMenu(Screen::Route); });
}

void TFormZIVOSales::ButtonUitgaandClick() {
    RunHandler([] { OpenFromMainMenu(Screen::Uitgaand); });
    // Counts again once the handler returns, so the caption shows what is still waiting.
    RecountOutbox();
}

void TFormZIVOSales::RecountOutbox() {
    // The generation is taken before the caption is read, so a change made while counting shows up
    // on the next timer tick.
    seenSenderGeneration_ = MailSenderGeneration();
    ButtonUitgaand->setText(Q(OutboxButtonCaption()));
}

void TFormZIVOSales::FollowMailSender() {
    // Runs on each timer tick; it recounts only when the sender's generation moved.
    if (MailSenderGeneration() != seenSenderGeneration_) RecountOutbox();
}

void TFormZIVOSales::Redraw() {
    setWindowTitle(Q(WindowTitles.mainMenu));
    const std::string warning = BackupWarningText();
    LabelReservekopie->setText(Q(warning));
    // With no warning the label is hidden, so no coloured bar stays over the buttons.
    LabelReservekopie->setVisible(!warning.empty());
}
