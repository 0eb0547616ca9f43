// What the form tests of both van counts, the day close and the load check, share: a van
// holding stock (4711: 10 with its EAN, 42: 5, 99: 3), the screen shown as the active
// window, and what a person does on it (scan, type a quantity, press a button) and reads
// (a grid's rows, a label).
#pragma once

#include "support/FormChecks.h"
#include "support/VisitFixture.h"
#include "ui/SpinEdit.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

template <class Form>
class CountFormTest : public VisitTest {
protected:
    CountFormTest(const char* scanField, const char* quantityField)
        : scanField_(scanField), quantityField_(quantityField) {}

    void SetUp() override {
        VisitTest::SetUp();
        Exec("update assortiment set ean='8710000004711' where APN=4711");
        Exec("insert into voorraad values(4711,10),(42,5),(99,3)");
    }
    void TearDown() override {
        form.reset();
        VisitTest::TearDown();
    }
    void ShowForm() {
        if (!form) form = std::make_unique<Form>();
        ShowActive(*form);
    }
    template <class Widget = QWidget>
    Widget* Find(const char* name) {
        auto* widget = form->template findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    // Types into the scan field, which must have the focus, and ends with Enter, as the scanner does.
    void Scan(const QString& code) {
        ASSERT_EQ(QApplication::focusWidget(), Find(scanField_));
        TypeIntoFocus(code);
    }
    // Types the quantity for the next scan and gives the focus back to the scan field.
    void TypeQuantity(const QString& number) {
        auto* quantity = Find<SpinEdit>(quantityField_);
        quantity->setFocus();
        quantity->selectAll();
        QTest::keyClicks(quantity, number);
        Find(scanField_)->setFocus();
    }
    std::vector<std::string> Grid(const char* name) { return GridRows(*Find<QTableView>(name)); }
    std::string Label(const char* name) { return L(Find<QLabel>(name)->text()); }

    std::unique_ptr<Form> form;

private:
    const char* scanField_;
    const char* quantityField_;
};
