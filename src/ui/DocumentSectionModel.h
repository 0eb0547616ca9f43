// A read-only grid over the table of a document section (base/Document.h): the column
// titles and alignment come from the section, and the columns share the grid's width as
// they share the page. Refresh() shows the section's current rows.
#pragma once

#include "base/Document.h"

#include <QAbstractTableModel>

class QTableView;

class DocumentSectionModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The section must outlive the model; its columns stay as they are.
    DocumentSectionModel(const DocumentSection& section, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Refresh();

private:
    const DocumentSection& section_;
};

// Binds the grid to the section: model, column widths over the given width, titles,
// whole-row selection, read-only, title font of the given pixel height.
DocumentSectionModel* BindSectionGrid(QTableView* grid, const DocumentSection& section, int columnsWidth,
                                      int titlePixels);
