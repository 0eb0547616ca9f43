/*
 * The touch dialog "Route vandaag" holds a TRoute in logic_ and hands every touch, tap and key to
 * it inside RunHandler; it never changes the route itself. Redraw, run on ScreenState's
 * redrawRequested, reads logic_'s title, summary, mode, list version and touched stop and sets
 * from them which strip, which grid and which buttons show. The route grid and the customer search
 * grid lie in the same place, and the mode decides which one is visible. Each show that the
 * program itself makes clears the search field and lets logic_ read the day's route again.
 */
#include "route/FrmRoute.h"

#include "store/SalesDM.h"
#include "ui/DocumentSectionModel.h"
#include "ui/Handlers.h"
#include "ui/RowListModel.h"
#include "ui/ScreenRegistry.h"
#include "ui/TouchStyle.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableView>

#include <functional>

namespace {
constexpr int kTitlePixels = 20;
constexpr int kColumnsWidth = 910;  // the grid's width less its frame and scroll bar

// The names of the reason buttons, in the order of the reasons.
const char* const kReasonButtons[] = {"ButtonRedenGesloten", "ButtonRedenGeenTijd", "ButtonRedenNietsNodig",
                                      "ButtonRedenEigenaarAfwezig", "ButtonRedenAnders"};
// Each reason button needs a name here, so adding a reason to kNotVisitedReasons without a button
// name fails at compile time rather than reading past this array.
static_assert(std::size(kReasonButtons) == std::size(kNotVisitedReasons));
}  // namespace

TFormRoute::TFormRoute(QWidget* parent) : QDialog(parent) {
    SetUpScreen(this, "FormRoute", "ZIVO // Route vandaag", 934, 662, 20);
    PanelRoute = MakePanel(this, "PanelRoute");
    BuildButtons(PanelRoute);
    LabelRouteStand = MakeLabel(PanelRoute, "LabelRouteStand", "", 24, 140, 886, 30);
    BuildReasons(PanelRoute);
    BuildSearch(PanelRoute);

    DBGridRoute = MakeGrid(PanelRoute, "DBGridRoute", 0, 195, 934, 467);
    // The grid shows logic_.list. Redraw calls route_->Refresh only when logic_.listVersion has
    // moved on, so the model follows each new reading of the route.
    route_ = BindSectionGrid(DBGridRoute, logic_.list, kColumnsWidth, kTitlePixels);
    // Moving the current row by touch or by keys goes to SelectStop. An invalid index, as when the
    // grid has no current row, becomes -1, which means no shop is touched.
    connect(DBGridRoute->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                RunHandler([this, row = current.isValid() ? current.row() : -1] { logic_.SelectStop(row); });
            });
    // A double click and the Return key both choose the shop, in the same way as the "Selecteer
    // klant" button.
    connect(DBGridRoute, &QTableView::doubleClicked, this, [this] { ChooseStopAndClose(); });
    OnKeyDown(DBGridRoute, Qt::Key_Return, [this] { ChooseStopAndClose(); });

    // It has the same geometry as the route grid. Redraw shows exactly one of the two: this one
    // only in AddCustomer mode.
    DBGridKlanten = MakeGrid(PanelRoute, "DBGridKlanten", 0, 195, 934, 467);
    BindGrid(DBGridKlanten, DMsales->cdsDBsKlant,
             {{"klantnummer", "Nr", 75},
              {"achternaam", "Naam", 300},
              {"plaats", "Plaats", 250},
              {"straatnaam", "Straat", 250}},
             kTitlePixels);
    DBGridKlanten->hide();
    // A double click on a found customer adds it in the same way as the "Toevoegen" button in the
    // search strip.
    connect(DBGridKlanten, &QTableView::doubleClicked, this, [this] { RunHandler([this] { logic_.AddCustomer(); }); });

    // Every close (Terug, choosing a shop, Escape) ends in Cancel. This closes the customer list
    // if a search was open and sets the mode back to Route.
    connect(this, &QDialog::finished, this, [this] { RunHandler([this] { logic_.Cancel(); }); });
    connect(&ScreenState::Instance(), &ScreenState::redrawRequested, this, &TFormRoute::Redraw);
    RegisterScreen(Screen::Route, this);
}

// The grids go before the logic whose rows they show.
TFormRoute::~TFormRoute() { delete PanelRoute; }

void TFormRoute::BuildButtons(QWidget* parent) {
    QPushButton* choose = MakeWrappedButton(parent, "ButtonSelecteerKlant", "Selecteer klant", 12, 13, 120, 100);
    QPushButton* up = MakeButton(parent, "ButtonOmhoog", "Omhoog", 143, 13, 120, 100);
    QPushButton* down = MakeButton(parent, "ButtonOmlaag", "Omlaag", 274, 13, 120, 100);
    QPushButton* notVisited = MakeWrappedButton(parent, "ButtonNietBezocht", "Niet bezocht", 405, 13, 120, 100);
    QPushButton* add = MakeWrappedButton(parent, "ButtonKlantToevoegen", "Klant toevoegen", 536, 13, 120, 100);
    QPushButton* remove = MakeButton(parent, "ButtonWeghalen", "Weghalen", 667, 13, 120, 100);
    QPushButton* back = MakeButton(parent, "ButtonRouteSluiten", "Terug", 798, 13, 120, 100);
    // "Terug" is left out so that it stays usable in every mode. Redraw disables these six
    // whenever the reasons or the search are shown.
    routeButtons_ = {choose, up, down, notVisited, add, remove};

    connect(choose, &QPushButton::clicked, this, [this] { ChooseStopAndClose(); });
    connect(up, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.MoveUp(); }); });
    connect(down, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.MoveDown(); }); });
    connect(notVisited, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.NotVisited(); }); });
    connect(add, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            // The field's text is copied before StartAdding, because StartAdding searches at once
            // with whatever the field holds. The field is empty after each show.
            logic_.searchText = L(EditZoekKlantnaam->text());
            logic_.StartAdding();
        });
    });
    connect(remove, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.RemoveStop(); }); });
    connect(back, &QPushButton::clicked, this, [this] { RunHandler([this] { close(); }); });
}

// One tap on a reason records it; "Reden wissen" takes it back.
void TFormRoute::BuildReasons(QWidget* parent) {
    PanelRedenen = MakePanel(parent, "PanelRedenen");
    PanelRedenen->setGeometry(0, 120, 934, 70);
    // Reason i sits at x = 12 + i·131, so the five reasons fill x 12 to 536. The clear and cancel
    // buttons carry on the same pitch at 667 and 798, under the buttons of the row above.
    for (int i = 0; i < static_cast<int>(std::size(kReasonButtons)); ++i) {
        QPushButton* reason =
            MakeWrappedButton(PanelRedenen, kReasonButtons[i], kNotVisitedReasons[i], 12 + i * 131, 0, 120, 70);
        // i is captured by value and is the index into kNotVisitedReasons that ChooseReason
        // expects.
        connect(reason, &QPushButton::clicked, this, [this, i] { RunHandler([this, i] { logic_.ChooseReason(i); }); });
    }
    QPushButton* clear = MakeWrappedButton(PanelRedenen, "ButtonRedenWissen", "Reden wissen", 667, 0, 120, 70);
    QPushButton* cancel = MakeButton(PanelRedenen, "ButtonRedenAnnuleren", "Annuleer", 798, 0, 120, 70);
    // -1 is ChooseReason's signal to take the shop's reason back.
    connect(clear, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.ChooseReason(-1); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.Cancel(); }); });
    PanelRedenen->hide();
}

void TFormRoute::BuildSearch(QWidget* parent) {
    PanelKlantZoeken = MakePanel(parent, "PanelKlantZoeken");
    PanelKlantZoeken->setGeometry(0, 120, 934, 70);
    EditZoekKlantnaam = MakeEdit(PanelKlantZoeken, "EditZoekKlantnaam", 24, 19, 313, 32);
    QPushButton* search = MakeButton(PanelKlantZoeken, "ButtonZoekKlant", "Zoek", 352, 10, 120, 50);
    QPushButton* add = MakeButton(PanelKlantZoeken, "ButtonToevoegen", "Toevoegen", 536, 0, 251, 70);
    QPushButton* cancel = MakeButton(PanelKlantZoeken, "ButtonZoekenAnnuleren", "Annuleer", 798, 0, 120, 70);
    // This is shared by Return in the field and by the "Zoek" button. It reads the field again
    // each time, so the search always uses the text as it is typed now.
    const auto searchCustomers = [this] {
        RunHandler([this] {
            logic_.searchText = L(EditZoekKlantnaam->text());
            logic_.SearchCustomers();
        });
    };
    OnKeyDown(EditZoekKlantnaam, Qt::Key_Return, searchCustomers);
    connect(search, &QPushButton::clicked, this, searchCustomers);
    connect(add, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.AddCustomer(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { RunHandler([this] { logic_.Cancel(); }); });
    PanelKlantZoeken->hide();
}

void TFormRoute::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored. They leave the route, the touch and the search text as they were. Only a show made
    // by the program resets them.
    if (event->spontaneous()) return;
    EditZoekKlantnaam->clear();
    RunHandler([this] { logic_.FormShow(); });
}

void TFormRoute::ChooseStopAndClose() {
    RunHandler([this] {
        // The screen stays open when ChooseStop refuses, for example outside Route mode or while
        // another customer is being visited.
        if (logic_.ChooseStop()) close();
    });
}

void TFormRoute::Redraw() {
    // A hidden screen is not redrawn.
    if (!isVisible()) return;
    setWindowTitle(Q(logic_.title));
    LabelRouteStand->setText(Q(logic_.summary));
    const bool onRoute = logic_.mode == RouteMode::Route;
    for (QPushButton* button : routeButtons_) button->setEnabled(onRoute);
    LabelRouteStand->setVisible(onRoute);
    PanelRedenen->setVisible(logic_.mode == RouteMode::Reason);
    PanelKlantZoeken->setVisible(logic_.mode == RouteMode::AddCustomer);
    DBGridKlanten->setVisible(logic_.mode == RouteMode::AddCustomer);
    DBGridRoute->setVisible(logic_.mode != RouteMode::AddCustomer);
    // A touch redraws too: resetting the grid then would swallow a double click.
    if (logic_.listVersion != shownVersion_ || DBGridRoute->currentIndex().row() != logic_.currentStop) {
        // Blocks currentRowChanged while the row is set here. Without the block, selectRow would
        // feed back into SelectStop.
        const QSignalBlocker quiet(DBGridRoute->selectionModel());
        if (logic_.listVersion != shownVersion_) route_->Refresh();
        shownVersion_ = logic_.listVersion;
        // With no touched shop (-1), no row is selected.
        if (logic_.currentStop >= 0) {
            DBGridRoute->selectRow(logic_.currentStop);
            DBGridRoute->scrollTo(route_->index(logic_.currentStop, 0));
        }
    }
    // Focus moves only when the mode changes, so a redraw within one mode does not take the focus
    // away from where the user put it.
    if (logic_.mode != shownMode_ && logic_.mode == RouteMode::AddCustomer) EditZoekKlantnaam->setFocus();
    if (logic_.mode != shownMode_ && logic_.mode == RouteMode::Route) DBGridRoute->setFocus();
    shownMode_ = logic_.mode;
}
