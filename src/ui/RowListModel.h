// A read-only grid over a store row list. The columns come from the screen's column table
// (field, title, width in pixels). The grid's selected row and the list's cursor follow
// each other both ways, so touching a row moves the list and runs its cascades.
#pragma once

#include "store/RowList.h"

#include <QAbstractTableModel>

#include <functional>
#include <string>
#include <vector>

class QTableView;

struct GridColumn {
    std::string field;
    QString title;
    int width;
    // A column of the screen's own, not a field of the list: the text of each row.
    std::function<QString(int row)> text = nullptr;
};

class RowListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RowListModel(RowList& list, std::vector<GridColumn> columns, QObject* parent = nullptr);
    ~RowListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    RowList& List() { return list_; }
    // Rows for which this answers true are shown on a warning colour.
    void SetMarkedRows(std::function<bool(int row)> marked) { marked_ = std::move(marked); }
    const std::vector<GridColumn>& Columns() const { return columns_; }

signals:
    // The list's cursor moved to this row (or the list was reopened).
    void cursorMoved(int row);

private:
    void OnListChange(RowList::Change change);
    int FieldIndex(int column) const;

    RowList& list_;
    std::vector<GridColumn> columns_;
    int subscription_;
    std::function<bool(int row)> marked_;
};

// A grid as every screen shows one: read-only, whole-row single selection, no row
// numbers, title font of the given pixel height.
void SetUpReadOnlyGrid(QTableView* grid, int titlePixels);

// Binds the grid to the list: model, column widths and titles, whole-row single
// selection, read-only, title font of the given pixel height.
RowListModel* BindGrid(QTableView* grid, RowList& list, std::vector<GridColumn> columns, int titlePixels);
