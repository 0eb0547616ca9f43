#include "ui/Handlers.h"

#include "base/PersonPort.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

ScreenState& ScreenState::Instance() {
    static ScreenState state;
    return state;
}

void RunHandler(const std::function<void()>& handler) {
    RunGuarded(handler);
    emit ScreenState::Instance().redrawRequested();
}

namespace {
// Enter from the keypad counts as Enter: scanners send either.
bool IsKey(const QKeyEvent* event, int key) {
    if (key == Qt::Key_Return) return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    return event->key() == key;
}

class EventHook : public QObject {
public:
    EventHook(QObject* owner, QEvent::Type type, int key, std::function<void()> handler)
        : QObject(owner), type_(type), key_(key), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != type_) return QObject::eventFilter(watched, event);
        if (type_ == QEvent::FocusOut) {
            // Only a move to another control of the same window counts: a message box or
            // another window taking over must not run the handler (again).
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) RunHandler(handler_);
            return false;
        }
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->isAutoRepeat() || !IsKey(keyEvent, key_)) return false;
        RunHandler(handler_);
        return true;
    }

private:
    QEvent::Type type_;
    int key_;
    std::function<void()> handler_;
};

void Hook(QWidget* widget, QEvent::Type type, int key, std::function<void()> handler) {
    auto* hook = new EventHook(widget, type, key, std::move(handler));
    widget->installEventFilter(hook);
    // A spin box receives its keys in its inner line edit.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) {
        if (auto* edit = spin->findChild<QLineEdit*>()) edit->installEventFilter(hook);
    }
}
}  // namespace

void OnKeyDown(QWidget* widget, int key, std::function<void()> handler) {
    Hook(widget, QEvent::KeyPress, key, std::move(handler));
}

void OnKeyUp(QWidget* widget, int key, std::function<void()> handler) {
    Hook(widget, QEvent::KeyRelease, key, std::move(handler));
}

void OnExit(QWidget* widget, std::function<void()> handler) { Hook(widget, QEvent::FocusOut, 0, std::move(handler)); }
