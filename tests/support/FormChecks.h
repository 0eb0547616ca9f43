// What the form tests do and look at: showing a form as the active window, typing as the
// scanner does, a control's place and caption, and the order in which Tab visits the controls.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Shows the form as the active window, as a person sees it.
inline void ShowActive(QWidget& form) {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// Types into the field and ends with the key, as the scanner (Enter) and the keypad do.
inline void TypeInto(QWidget* field, const QString& text, Qt::Key end = Qt::Key_Return) {
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, end);
}

// Types into whatever field has the application's focus.
inline void TypeIntoFocus(const QString& text, Qt::Key end = Qt::Key_Return) {
    TypeInto(QApplication::focusWidget(), text, end);
}

// The form's control of that name and type; a missing one fails the test.
template <typename T = QLineEdit>
T* ControlOf(QWidget& form, const char* name) {
    T* control = form.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

struct PlacedControl {
    const char* name;
    const char* text;  // caption of a button or label, title of a group; "" for other controls
    QRect place;
};

inline void ExpectPlaced(const QWidget& form, const std::vector<PlacedControl>& controls) {
    for (const PlacedControl& c : controls) {
        SCOPED_TRACE(c.name);
        auto* control = form.findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), c.place);
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
        if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
        if (auto* group = qobject_cast<QGroupBox*>(control)) text = group->title();
        EXPECT_EQ(text.toStdString(), c.text);
    }
}

// No two of the controls overlap (each label stands beside its own field, not on another).
inline void ExpectApart(const std::vector<PlacedControl>& controls) {
    for (size_t a = 0; a < controls.size(); ++a)
        for (size_t b = a + 1; b < controls.size(); ++b)
            EXPECT_FALSE(controls[a].place.intersects(controls[b].place))
                << controls[a].name << " " << controls[b].name;
}

// A control added to a screen lies in free space: it covers no other control of its panel.
inline void ExpectInFreeSpace(const QWidget& form, const char* name) {
    auto* control = form.findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name;
    for (QWidget* other : control->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other == control || other->isHidden()) continue;
        EXPECT_FALSE(control->geometry().intersects(other->geometry()))
            << name << " covers " << other->objectName().toStdString();
    }
}

// The named controls that Tab reaches, in the order it reaches them, starting at first.
inline std::vector<std::string> TabOrder(const QWidget& form, const char* first) {
    QWidget* start = form.findChild<QWidget*>(first);
    std::vector<std::string> order;
    QWidget* widget = start;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().startsWith("qt_"))
            order.push_back(widget->objectName().toStdString());
        widget = widget->nextInFocusChain();
    } while (widget != start);
    return order;
}

// Signs the field with the mouse: one stroke across it, as a finger would.
inline void SignWithMouse(QWidget* pad) {
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(20, 150));
    for (int x = 40; x <= 380; x += 20) QTest::mouseMove(pad, QPoint(x, 150 - (x % 100)));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(390, 40));
}

// Whether the control (or a part of it, such as a spin box's text field) holds the form's
// focus; the window need not be active.
inline bool HoldsFocus(const QWidget& form, const QWidget* control) {
    const QWidget* focused = form.focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
}

// Every row the grid shows, its cells' Latin-1 texts joined with "|".
inline std::vector<std::string> GridRows(const QTableView& grid) {
    const QAbstractItemModel* model = grid.model();
    std::vector<std::string> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        std::string text;
        for (int column = 0; column < model->columnCount(); ++column)
            text += (column ? "|" : "") + model->index(row, column).data().toString().toLatin1().toStdString();
        rows.push_back(text);
    }
    return rows;
}
