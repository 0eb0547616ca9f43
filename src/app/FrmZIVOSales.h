// The main menu FormZIVOSales: the application's main window with its four touch buttons, and
// "Route" and "Uitgaand" (with the count of what has not left the van) beside them.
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
    void changeEvent(QEvent* event) override;

private:
    void FormShow();
    void ButtonBeheerClick();
    void ButtonSchapClick();
    void ButtonAanvullijstClick();
    void ButtonPickClick();
    void ButtonRouteClick();
    void ButtonUitgaandClick();
    void Redraw();
    // The outbox count again; also when the mail sender changed something since the last look.
    void RecountOutbox();
    void FollowMailSender();

    bool startedUp_ = false;
    bool settingsChecked_ = false;
    QPushButton* ButtonBeheer;
    QPushButton* ButtonSchap;
    QPushButton* ButtonAanvullijst;
    QPushButton* ButtonPick;
    QPushButton* ButtonRoute;
    QPushButton* ButtonUitgaand;
    unsigned long long seenSenderGeneration_ = 0;
    QLabel* LabelReservekopie;
};
