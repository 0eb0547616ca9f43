/*
 * Adapts a RowList to a Qt table model and keeps a grid's selection and the list's cursor in step.
 * The model subscribes to the list when constructed and unsubscribes when destroyed. A Reset
 * change resets the model, and every change emits cursorMoved with the cursor row, or -1 for an
 * empty list. BindGrid turns that signal into row selection, and turns the grid's current-row
 * changes into MoveTo calls on the list.
 */
#include "ui/RowListModel.h"

#include "ui/Handlers.h"
#include "ui/TouchStyle.h"

#include <QColor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

RowListModel::RowListModel(RowList& list, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), list_(list), columns_(std::move(columns)) {
    subscription_ = list_.Subscribe([this](RowList::Change change) { OnListChange(change); });
}

RowListModel::~RowListModel() { list_.Unsubscribe(subscription_); }

int RowListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.RecordCount(); }

int RowListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

int RowListModel::FieldIndex(int column) const { return list_.Data().FieldIndex(columns_[column].field); }

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (!list_.Active() || index.row() >= list_.RecordCount()) return {};
    // Only consulted once SetMarkedRows has supplied a function; a marked row keeps its text and
    // gets a light orange background.
    if (role == Qt::BackgroundRole && marked_ && marked_(index.row())) return QColor(255, 214, 150);
    if (role != Qt::DisplayRole) return {};
    // A column with its own text function is answered from that function and never looks up a
    // field. Otherwise, a field name the list does not know (index below 0) gives an empty cell.
    if (const GridColumn& column = columns_[static_cast<size_t>(index.column())]; column.text)
        return column.text(index.row());
    int field = FieldIndex(index.column());
    if (field < 0) return {};
    std::string_view text = list_.Data().Text(static_cast<size_t>(index.row()), static_cast<size_t>(field));
    // The list's text is read as Latin-1, one byte per character.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant RowListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return columns_[section].title;
}

void RowListModel::OnListChange(RowList::Change change) {
    if (change == RowList::Change::Reset) {
        beginResetModel();
        endResetModel();
    }
    emit cursorMoved(list_.IsEmpty() ? -1 : list_.RecNo());
}

void SetUpReadOnlyGrid(QTableView* grid, int titlePixels) {
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->horizontalHeader()->setFont(TouchFont(titlePixels));
    grid->horizontalHeader()->setHighlightSections(false);
}

RowListModel* BindGrid(QTableView* grid, RowList& list, std::vector<GridColumn> columns, int titlePixels) {
    auto* model = new RowListModel(list, std::move(columns), grid);
    grid->setModel(model);
    SetUpReadOnlyGrid(grid, titlePixels);
    for (int c = 0; c < model->columnCount(); ++c) grid->setColumnWidth(c, model->Columns()[c].width);

    // List cursor -> grid selection.
    QObject::connect(model, &RowListModel::cursorMoved, grid, [grid](int row) {
        if (row < 0) {
            grid->clearSelection();
            return;
        }
        // The comparison prevents a loop: selecting the row changes the grid's current row, and
        // the other connection then ignores that change because the row already equals RecNo.
        if (grid->currentIndex().row() != row) grid->selectRow(row);
    });
    // Grid touch -> list cursor (and the cascades behind it).
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [model](const QModelIndex& current) {
                         RowList& rows = model->List();
                         // The cursor only moves on an active list and for a row other than the
                         // current one.
                         if (!current.isValid() || !rows.Active() || current.row() == rows.RecNo()) return;
                         RunHandler([&rows, row = current.row()] { rows.MoveTo(row); });
                     });
    // The selection is set after both connections are made, so the grid shows the list's cursor
    // from the start without moving it.
    if (list.Active() && !list.IsEmpty()) grid->selectRow(list.RecNo());
    return model;
}
