#include "app/FrmZIVOSales.h"

#include "app/MainMenu.h"
#include "backup/Backup.h"
#include "context/Selection.h"
#include "ui/Handlers.h"
#include "ui/TouchStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

TFormZIVOSales::TFormZIVOSales(QWidget* parent) : QWidget(parent) {
    setObjectName("FormZIVOSales");
    setFixedSize(984, 662);
    setFont(TouchFont(35));
    QWidget* panel = MakePanel(this, "PanelZIVOSales");
    ButtonBeheer = MakeButton(panel, "ButtonBeheer", "Beheer", 80, 56, 250, 250);
    ButtonSchap = MakeButton(panel, "ButtonSchap", "Schapcontrole", 432, 56, 250, 250);
    ButtonAanvullijst = MakeButton(panel, "ButtonAanvullijst", "Aanvullen", 80, 336, 250, 250);
    ButtonPick = MakeButton(panel, "ButtonPick", "Verzamelen", 432, 336, 250, 250);
    ButtonRoute = MakeButton(panel, "ButtonRoute", "Route", 714, 56, 250, 250);
    // Over the buttons, in colour, while the last backup is more than a day old.
    LabelReservekopie = MakeLabel(panel, "LabelReservekopie", "", 80, 8, 884, 40);
    LabelReservekopie->setFont(TouchFont(25));
    LabelReservekopie->setAlignment(Qt::AlignCenter);
    LabelReservekopie->setStyleSheet("background-color: #f5a623; color: black;");

    connect(ButtonBeheer, &QPushButton::clicked, this, [this] { ButtonBeheerClick(); });
    connect(ButtonSchap, &QPushButton::clicked, this, [this] { ButtonSchapClick(); });
    connect(ButtonAanvullijst, &QPushButton::clicked, this, [this] { ButtonAanvullijstClick(); });
    connect(ButtonPick, &QPushButton::clicked, this, [this] { ButtonPickClick(); });
    connect(ButtonRoute, &QPushButton::clicked, this, [this] { ButtonRouteClick(); });
    connect(&ScreenState::Instance(), &ScreenState::redrawRequested, this, [this] { Redraw(); });
    Redraw();
}

void TFormZIVOSales::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (startedUp_ || event->spontaneous()) return;
    startedUp_ = true;
    move(screen()->availableGeometry().center() - rect().center());
    FormShow();
}

void TFormZIVOSales::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!startedUp_ || settingsChecked_) return;
    settingsChecked_ = true;
    // Queued, so that the main menu is on the screen before the settings screen opens over it.
    if (WebShopSettingsMissing())
        QMetaObject::invokeMethod(
            this, [] { RunHandler([] { Person().ShowModal(Screen::Instellingen); }); }, Qt::QueuedConnection);
}

void TFormZIVOSales::FormShow() { RunHandler(StartMainMenu); }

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

void TFormZIVOSales::Redraw() {
    setWindowTitle(Q(WindowTitles.mainMenu));
    const std::string warning = BackupWarningText();
    LabelReservekopie->setText(Q(warning));
    LabelReservekopie->setVisible(!warning.empty());
}
