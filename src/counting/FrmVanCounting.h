// The parts of a counting screen that the day close and the load check share: the scan
// field with its quantity bound to the counting, and the touch list of counted articles.
#pragma once

#include "counting/VanCounting.h"

#include <QAbstractTableModel>

class QLineEdit;
class QTableView;
class QWidget;
class SpinEdit;

// The touch list of counted articles, read from the counting's lines.
class CountedLinesModel : public QAbstractTableModel {
public:
    CountedLinesModel(const std::vector<CountedLine>& lines, QObject* parent)
        : QAbstractTableModel(parent), lines_(lines) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Refresh();

private:
    const std::vector<CountedLine>& lines_;
};

// A table's totals lines as one line under its grid.
QString TotalsOf(const DocumentSection& section);

// Enter in the scan field scans, with the tone and flash; the fields' values go to the counting.
void BindScanFields(QWidget* screen, TVanCounting& counting, QLineEdit* scan, SpinEdit* quantity);
// The fields as the counting has them, and the focus where it asks for it.
void RedrawScanFields(TVanCounting& counting, QLineEdit* scan, SpinEdit* quantity);

// The grid on the touch list: its columns, and a touch on a line tells the counting.
CountedLinesModel* BindCountedGrid(QTableView* grid, TVanCounting& counting, int titlePixels);
// The touch list anew, with the counting's touched line selected and in sight.
void ShowCountedLines(QTableView* grid, CountedLinesModel* model, const TVanCounting& counting);
