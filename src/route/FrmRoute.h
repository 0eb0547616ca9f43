// The touch screen "Route vandaag": today's shops with their state in a grid, buttons to
// choose the shop to visit, move it, give the reason it is not visited, add a shop or take
// it off, and, in the strip under the buttons, the count of visited shops, the reasons
// to tap or the search for the customer to add.
// REQUIRES: DMsales exists (the search grid is bound to its customer list).
#pragma once

#include "route/Route.h"

#include <QDialog>

class DocumentSectionModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class TFormRoute : public QDialog {
    Q_OBJECT
public:
    explicit TFormRoute(QWidget* parent = nullptr);
    ~TFormRoute() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildButtons(QWidget* parent);
    void BuildReasons(QWidget* parent);
    void BuildSearch(QWidget* parent);
    void ChooseStopAndClose();
    void Redraw();

    TRoute logic_;
    QWidget* PanelRoute = nullptr;
    std::vector<QPushButton*> routeButtons_;  // usable while the route itself is shown
    QLabel* LabelRouteStand = nullptr;
    QWidget* PanelRedenen = nullptr;
    QWidget* PanelKlantZoeken = nullptr;
    QLineEdit* EditZoekKlantnaam = nullptr;
    QTableView* DBGridRoute = nullptr;
    QTableView* DBGridKlanten = nullptr;
    DocumentSectionModel* route_ = nullptr;
    RouteMode shownMode_ = RouteMode::Route;
    int shownVersion_ = -1;
};
