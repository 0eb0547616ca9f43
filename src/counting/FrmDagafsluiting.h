// The counting screen of the day close: a scan field with the quantity, the buttons for
// correcting a counted line, a new count, the report and the printer above four tabs:
// the counted articles ("Geteld"), the differences ("Verschillen"), the returns to
// hand in ("Retouren") and today's route with the shops not visited ("Route").
#pragma once

#include "counting/DayClose.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class CountedLinesModel;
class DocumentSectionModel;
class SpinEdit;

class TFormDagafsluiting : public QDialog {
    Q_OBJECT
public:
    explicit TFormDagafsluiting(QWidget* parent = nullptr);
    ~TFormDagafsluiting() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildScanPanel(QWidget* parent);
    void BuildTabs(QWidget* parent);
    void Redraw();

    TDayClose logic_;
    QWidget* PanelDagafsluiting = nullptr;
    QLineEdit* EditScanTelling = nullptr;
    SpinEdit* SpinEditTelaantal = nullptr;
    QLabel* LabelTelstand = nullptr;
    QLabel* LabelLaatsteScan = nullptr;
    QTabWidget* PageControlDagafsluiting = nullptr;
    QTableView* DBGridGeteld = nullptr;
    CountedLinesModel* counted_ = nullptr;
    QLabel* LabelVerschilTotalen = nullptr;
    QLabel* LabelRetourTotalen = nullptr;
    DocumentSectionModel* differences_ = nullptr;
    DocumentSectionModel* returns_ = nullptr;
    QLabel* LabelRouteTotalen = nullptr;
    DocumentSectionModel* route_ = nullptr;
};
