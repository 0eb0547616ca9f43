#include "support/FakePerson.h"
#include "ui/Handlers.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// A message box opened by the exit handler itself takes the focus from the window: that
// must not run the handler a second time.
TEST(OnExitTest, RunsWhenTheFocusMovesWithinTheWindowNotWhenAnotherWindowTakesIt) {
    FakePerson person;
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    second->move(0, 40);
    int exits = 0;
    OnExit(first, [&] { ++exits; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(exits, 0);

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    second->setFocus();
    EXPECT_EQ(exits, 1);
}
