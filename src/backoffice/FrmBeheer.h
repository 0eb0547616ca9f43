// The management screen FormBeheer: customer selection, the customer's orders, the back-office
// operations, the daily overview, the settings and the connection reset. Its caption follows
// WindowTitles.management.
#pragma once

#include <QDialog>

// Forward declarations are enough here, because the header holds only pointers. The .cpp includes
// the Qt headers.
class QLabel;
class QPushButton;

// The management dialog: the constructor builds and wires every widget, and all behaviour is in
// the private click handlers.
class TFormBeheer : public QDialog {
public:
    explicit TFormBeheer(QWidget* parent = nullptr);

protected:
    // This is overridden to tell showings started by the application apart from spontaneous ones.
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ButtonSelectKlantClick();
    void ButtonInzienClick();
    void ButtonBestellingKlaarClick();
    void ButtonSendBestellingenClick();
    void ButtonSyncClick();
    void SyncVrdClick();
    void ButtonOverzichtClick();
    void ButtonInstellingenClick();
    void ButtonResetDBconnectionClick();
    void ButtonBeheerSluitenClick();
    void ButtonPakbonClick();
    void ButtonDagafsluitingClick();
    void ButtonLaadcontroleClick();
    void ButtonReservekopieClick();
    void Redraw();

    // These pointers are set once, in the constructor.
    QPushButton* ButtonSelectKlant;
    QPushButton* ButtonInzien;
    QPushButton* ButtonBestellingKlaar;
    QPushButton* ButtonSendBestellingen;
    QPushButton* ButtonSync;
    QPushButton* SyncVrd;
    QPushButton* ButtonOverzicht;
    QPushButton* ButtonInstellingen;
    QPushButton* ButtonBeheerSluiten;
    QPushButton* ButtonResetDBconnection;
    QPushButton* ButtonPakbon;
    QPushButton* ButtonDagafsluiting;
    QPushButton* ButtonLaadcontrole;
    QPushButton* ButtonReservekopie;
    // This is the only widget changed after construction: Redraw writes the last backup into it.
    QLabel* LabelLaatsteReservekopie;
};
