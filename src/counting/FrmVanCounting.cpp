/*
 * Holds the screen parts shared by counting screens, all working on one TVanCounting.
 * CountedLinesModel shows the counting's counted vector by reference and holds no copy; it shows
 * changes only when Refresh resets it. The Bind functions connect widgets so that typing and scans
 * go into the counting. The Redraw and Show functions copy the counting back into the widgets and
 * consume its focus request.
 */
#include "counting/FrmVanCounting.h"

#include "ui/Handlers.h"
#include "ui/RowListModel.h"
#include "ui/ScanBursts.h"
#include "ui/ScanFeedback.h"
#include "ui/SpinEdit.h"
#include "ui/TouchStyle.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

int CountedLinesModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int CountedLinesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant CountedLinesModel::data(const QModelIndex& index, int role) const {
    // Rows past the vector's end give nothing, which covers a vector that shrank before Refresh
    // was called.
    if (index.row() >= rowCount()) return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() == 1 ? Qt::AlignLeft : Qt::AlignRight));
    if (role != Qt::DisplayRole) return {};
    const CountedLine& line = lines_[index.row()];
    if (index.column() == 1) return Q(line.description);
    // Column 0 is the APN and column 2 the counted pieces, both ints in the QVariant.
    return index.column() == 0 ? line.apn : line.counted;
}

QVariant CountedLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // value() returns an empty string for a section outside the three titles.
    return QStringList{"APN", "Omschrijving", "Geteld"}.value(section);
}

void CountedLinesModel::Refresh() {
    // The vector has already changed when this runs, so an empty reset makes views read the rows
    // and their count again.
    beginResetModel();
    endResetModel();
}

QString TotalsOf(const DocumentSection& section) {
    std::string text;
    // Lines are joined with three spaces and no trailing space: {"a", "b"} gives "a   b", and an
    // empty list gives "".
    for (const std::string& line : section.totals) text += (text.empty() ? "" : "   ") + line;
    return Q(text);
}

void BindScanFields(QWidget* screen, TVanCounting& counting, QLineEdit* scan, SpinEdit* quantity) {
    // Each keystroke goes into scanText at once, so Scan works on the text as typed.
    QObject::connect(scan, &QLineEdit::textChanged, screen,
                     [&counting](const QString& text) { counting.scanText = L(text); });
    QObject::connect(quantity, &QSpinBox::textChanged, screen,
                     [&counting, quantity] { counting.quantity = quantity->WholeValue(); });
    MarkScanField(scan);
    // The counting calls this after a scan, saying whether it counted, and the field shows the
    // outcome.
    counting.scanCounted = [scan](bool counted) { ShowScanOutcome(scan, counted); };
    OnKeyDown(scan, Qt::Key_Return, [&counting] { counting.Scan(); });
}

void RedrawScanFields(TVanCounting& counting, QLineEdit* scan, SpinEdit* quantity) {
    // The text is set only when it differs, so the cursor is not reset while typing.
    if (L(scan->text()) != counting.scanText) scan->setText(Q(counting.scanText));
    if (quantity->WholeValue() != counting.quantity) quantity->SetWholeValue(counting.quantity);
    if (counting.focus == FocusRequest::ScanField) {
        scan->setFocus();
        scan->selectAll();
    } else if (counting.focus == FocusRequest::QuantityField) {
        quantity->setFocus();
        quantity->selectAll();
    }
    // Each focus request is acted on once and then cleared.
    counting.focus = FocusRequest::None;
}

CountedLinesModel* BindCountedGrid(QTableView* grid, TVanCounting& counting, int titlePixels) {
    // The model's parent is the grid, so the grid deletes it.
    auto* model = new CountedLinesModel(counting.counted, grid);
    grid->setModel(model);
    SetUpReadOnlyGrid(grid, titlePixels);
    for (const auto& [column, width] : {std::pair{0, 100}, {1, 600}, {2, 150}}) grid->setColumnWidth(column, width);
    QObject::connect(
        grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid, [&counting](const QModelIndex& current) {
            // When there is no current row, SelectCountedLine is passed -1.
            RunHandler([&counting, row = current.isValid() ? current.row() : -1] { counting.SelectCountedLine(row); });
        });
    return model;
}

void ShowCountedLines(QTableView* grid, CountedLinesModel* model, const TVanCounting& counting) {
    // Blocking the selection model keeps selectRow from reporting back through currentRowChanged
    // to SelectCountedLine.
    const QSignalBlocker quiet(grid->selectionModel());
    model->Refresh();
    // A negative currentLine means no line is selected, so no row is selected or scrolled to.
    if (counting.currentLine >= 0) {
        grid->selectRow(counting.currentLine);
        grid->scrollTo(model->index(counting.currentLine, 0));
    }
}
