// Acting on a message box from inside its own event loop, as a person would while it is up.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs the action once a message box is the top modal window and active, as it is on a
// desktop; the action is expected to close it. Gives up after about two seconds without a box.
inline void WhenBoxIsUp(std::function<void(QMessageBox&)> action) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action, tries = 0]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if ((!box || !box->isVisible()) && ++tries < 400) return;
        timer->stop();
        timer->deleteLater();
        if (!box) return;
        box->activateWindow();
        QTest::qWaitForWindowActive(box);
        action(*box);
    });
    timer->start();
}
