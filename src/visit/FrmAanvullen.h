// The replenishment screen: category and subcategory on the left, the articles still to
// choose ("Te doen") and the list itself ("Aanvullijst") on the right. Under the list, the
// current line's last visits as a bar chart with the sum that gives its suggestion.
#pragma once

#include "visit/Replenishment.h"

#include <QDialog>

class BarChart;
class QLabel;
class QPushButton;
class QTabWidget;
class SpinEdit;

class TFormAanvullen : public QDialog {
    Q_OBJECT
public:
    explicit TFormAanvullen(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildTopPanel();
    void BuildGrids();
    void BuildListTab();
    void Redraw();
    void RedrawLineHistory();

    TReplenishment logic_;
    SpinEdit* SpinEditAanvulaantal = nullptr;
    QPushButton* ButtonAanvullenOK = nullptr;
    QPushButton* ButtonAanvulEdit = nullptr;
    QTabWidget* PageControlAanvullen = nullptr;
    QLabel* LabelAanvulSom = nullptr;
    BarChart* ChartAanvulHistorie = nullptr;
};
