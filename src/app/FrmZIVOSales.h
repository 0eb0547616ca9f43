// The main menu FormZIVOSales: the application's main window with its four touch buttons, and
// "Route" beside them.
// Its caption follows WindowTitles.mainMenu.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

class TFormZIVOSales : public QWidget {
public:
    explicit TFormZIVOSales(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormShow();
    void ButtonBeheerClick();
    void ButtonSchapClick();
    void ButtonAanvullijstClick();
    void ButtonPickClick();
    void ButtonRouteClick();
    void Redraw();

    bool startedUp_ = false;
    bool settingsChecked_ = false;
    QPushButton* ButtonBeheer;
    QPushButton* ButtonSchap;
    QPushButton* ButtonAanvullijst;
    QPushButton* ButtonPick;
    QPushButton* ButtonRoute;
    QLabel* LabelReservekopie;
};
