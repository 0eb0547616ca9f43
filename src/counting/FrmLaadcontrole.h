// The load check's counting screen: the scan field with the quantity, "Wijzig", "Nieuwe
// telling", the "Blind tellen" switch and "Klaar met tellen" above four tabs: the counted
// articles ("Geteld"), the differences ("Verschillen"), the codes that counted nothing
// ("Onbekend") and the signing with "Opslaan" and "Afdrukken" ("Ondertekenen").
#pragma once

#include "counting/LoadCheck.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class CountedLinesModel;
class DocumentSectionModel;
class SignaturePad;
class SpinEdit;

class TFormLaadcontrole : public QDialog {
    Q_OBJECT
public:
    explicit TFormLaadcontrole(QWidget* parent = nullptr);
    ~TFormLaadcontrole() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildScanPanel(QWidget* parent);
    void BuildTabs(QWidget* parent);
    void BuildSignTab(QWidget* tab);
    void Redraw();

    TLoadCheck logic_;
    QWidget* PanelLaadcontrole = nullptr;
    QLineEdit* EditScanLaad = nullptr;
    SpinEdit* SpinEditLaadaantal = nullptr;
    QCheckBox* CheckBoxBlindTellen = nullptr;
    QLabel* LabelLaadstand = nullptr;
    QLabel* LabelLaatsteLaadscan = nullptr;
    QTabWidget* PageControlLaadcontrole = nullptr;
    QTableView* DBGridLaadGeteld = nullptr;
    CountedLinesModel* counted_ = nullptr;
    QLabel* LabelLaadVerschilTotalen = nullptr;
    QLabel* LabelOnbekendTotalen = nullptr;
    DocumentSectionModel* differences_ = nullptr;
    DocumentSectionModel* unknown_ = nullptr;
    SignaturePad* PaintBoxLaadHandtekening = nullptr;
    QLineEdit* EditLaadNaam = nullptr;
};
