// A read-only grid over a table of a core document (ReportTable): the column titles,
// widths and alignment come from the table; Refresh() shows its current rows.
#pragma once

#include "base/ReportDocument.h"

#include <QAbstractTableModel>

class QTableView;

class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The table must outlive the model; its columns stay as they are.
    ReportTableModel(const ReportTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Refresh();

private:
    const ReportTable& table_;
};

// Binds the grid to the table: model, column widths and titles, whole-row selection,
// read-only, title font of the given pixel height.
ReportTableModel* BindReportGrid(QTableView* grid, const ReportTable& table, int titlePixels);
