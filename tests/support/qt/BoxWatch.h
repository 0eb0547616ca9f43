// Acting on a message box from inside its own event loop, as a person would while it is up.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Where the keys go while the box is up: its focused button, as on a desktop, where the
// box is the active window. (The offscreen platform makes it active only after a while.)
inline QWidget* KeysOf(QMessageBox& box) { return box.focusWidget() ? box.focusWidget() : &box; }

// What a failure names a dialog by: a box by its text, another dialog by its title.
inline std::string Described(const QMessageBox& box) { return box.text().toStdString(); }
inline std::string Described(const QWidget& dialog) { return dialog.windowTitle().toStdString(); }

// Runs the action once a dialog of the kind is the top modal window; the action is expected
// to close it. Gives up after about two seconds without one; a dialog still up two seconds
// after the action is closed, and the test fails, rather than waiting for ever.
template <typename Dialog>
void WhenModalIsUp(std::function<void(Dialog&)> action) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action, tries = 0]() mutable {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        if ((!dialog || !dialog->isVisible()) && ++tries < 400) return;
        timer->stop();
        timer->deleteLater();
        if (!dialog) return;
        action(*dialog);
        QTimer::singleShot(2000, [stuck = QPointer<Dialog>(dialog)] {
            if (!stuck || !stuck->isVisible()) return;
            ADD_FAILURE() << "the dialog stayed up: " << Described(*stuck);
            static_cast<QDialog*>(stuck.data())->done(0);
        });
    });
    timer->start();
}

// The same for a message box.
inline void WhenBoxIsUp(std::function<void(QMessageBox&)> action) { WhenModalIsUp<QMessageBox>(std::move(action)); }
