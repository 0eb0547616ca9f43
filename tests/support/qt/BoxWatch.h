// Acting on a message box from inside its own event loop, as a person would while it is up.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Where the keys go while the box is up: its focused button, as on a desktop, where the
// box is the active window. (The offscreen platform makes it active only after a while.)
inline QWidget* KeysOf(QMessageBox& box) { return box.focusWidget() ? box.focusWidget() : &box; }

// Runs the action once a message box is the top modal window; the action is expected to
// close it. Gives up after about two seconds without a box; a box still up two seconds
// after the action is closed, and the test fails, rather than waiting for ever.
inline void WhenBoxIsUp(std::function<void(QMessageBox&)> action) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action, tries = 0]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if ((!box || !box->isVisible()) && ++tries < 400) return;
        timer->stop();
        timer->deleteLater();
        if (!box) return;
        action(*box);
        QTimer::singleShot(2000, [stuck = QPointer<QMessageBox>(box)] {
            if (!stuck || !stuck->isVisible()) return;
            ADD_FAILURE() << "the box stayed up: " << stuck->text().toStdString();
            stuck->done(0);
        });
    });
    timer->start();
}
