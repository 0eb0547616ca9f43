/*
 * Shows a ReportTable, held by reference, as a flat read-only Qt table: one row per table row and
 * one column per table column, with each cell's text passed through Q and its alignment taken from
 * the column's alignRight flag. The model copies nothing, so after the table's rows change,
 * Refresh() resets every attached view.
 */
#include "ui/ReportTableModel.h"

#include "ui/RowListModel.h"
#include "ui/TouchStyle.h"

#include <QTableView>

ReportTableModel::ReportTableModel(const ReportTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

int ReportTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.columns.size());
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const {
    if (index.row() >= rowCount() || index.column() >= columnCount()) return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (table_.columns[index.column()].alignRight ? Qt::AlignRight : Qt::AlignLeft));
    if (role != Qt::DisplayRole) return {};
    const auto& row = table_.rows[index.row()];
    // A row with fewer values than there are columns shows empty cells for the missing values.
    return index.column() < static_cast<int>(row.size()) ? Q(row[index.column()]) : QString();
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= columnCount()) return {};
    return Q(table_.columns[section].title);
}

void ReportTableModel::Refresh() {
    beginResetModel();
    endResetModel();
}

ReportTableModel* BindReportGrid(QTableView* grid, const ReportTable& table, int titlePixels) {
    // The model is parented to the grid, so it is deleted along with the grid.
    auto* model = new ReportTableModel(table, grid);
    grid->setModel(model);
    SetUpReadOnlyGrid(grid, titlePixels);
    for (int c = 0; c < model->columnCount(); ++c) grid->setColumnWidth(c, table.columns[c].width);
    return model;
}
