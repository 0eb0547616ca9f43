// The fixture of the replenishment and picking form tests: the screen shown as the active
// window over a visit in progress, widgets found by their layout-table name, and what a
// grid shows.
#pragma once

#include "support/FormChecks.h"
#include "visit/VisitTest.h"

#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QTest>

#include <memory>

template <class Form>
class FormTest : public VisitTest {
protected:
    void ShowForm() {
        if (!form) form = std::make_unique<Form>();
        ShowActive(*form);
    }
    void TearDown() override {
        form.reset();
        VisitTest::TearDown();
    }
    template <class Widget = QWidget>
    Widget* Find(const char* name) {
        auto* widget = form->template findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // One column of what the grid shows, top to bottom.
    std::vector<std::string> GridColumn(const char* grid, int column) {
        QAbstractItemModel* model = Find<QTableView>(grid)->model();
        std::vector<std::string> cells;
        for (int row = 0; row < model->rowCount(); ++row)
            cells.push_back(model->index(row, column).data().toString().toStdString());
        return cells;
    }
    std::vector<std::string> GridTitles(const char* grid) {
        QAbstractItemModel* model = Find<QTableView>(grid)->model();
        std::vector<std::string> titles;
        for (int column = 0; column < model->columnCount(); ++column)
            titles.push_back(model->headerData(column, Qt::Horizontal).toString().toStdString() + " " +
                             std::to_string(Find<QTableView>(grid)->columnWidth(column)));
        return titles;
    }
    bool Focused(const char* name) { return HoldsFocus(*form, Find(name)); }

    std::unique_ptr<Form> form;
};
