#include "ui/OnScreenKeyboard.h"

#include "context/Settings.h"

#include <QApplication>
#include <QFileInfo>
#include <QInputMethod>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {
// Room left between the field and the keyboard's top edge.
constexpr int kClearance = 8;

bool VirtualKeyboardInstalled() {
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                             "/platforminputcontexts/libqtvirtualkeyboardplugin.so");
}

// A field a person types into: a text field that takes input methods.
bool IsTypingField(const QWidget* widget) {
    auto* edit = qobject_cast<const QLineEdit*>(widget);
    return edit && !edit->isReadOnly() && edit->testAttribute(Qt::WA_InputMethodEnabled);
}

// The keyboard draws in top-level windows of its own, which belong to no widget.
QList<QWindow*> KeyboardWindows() {
    QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    for (QWidget* widget : QApplication::topLevelWidgets()) windows.removeAll(widget->windowHandle());
    return windows;
}
}  // namespace

void ChooseInputMethod(bool keyboardWanted) {
    if (keyboardWanted && VirtualKeyboardInstalled()) qputenv("QT_IM_MODULE", "qtvirtualkeyboard");
}

void KeepKeyboardAway(QWidget* field) { field->setAttribute(Qt::WA_InputMethodEnabled, false); }

OnScreenKeyboard::OnScreenKeyboard() {
    // Left to itself, Qt brings the keyboard up for a click into any text field, scan fields too.
    qApp->setAutoSipEnabled(false);
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusMoved(now); });
    QInputMethod* keyboard = QGuiApplication::inputMethod();
    connect(keyboard, &QInputMethod::visibleChanged, this, [this] { FollowKeyboard(); });
    connect(keyboard, &QInputMethod::keyboardRectangleChanged, this, [this] { FollowKeyboard(); });
}

OnScreenKeyboard::~OnScreenKeyboard() {
    // Left alone, Qt's virtual keyboard frees its windows only after the display connection
    // has gone, and the program crashes on its way out.
    for (QWindow* window : KeyboardWindows()) window->destroy();
}

bool OnScreenKeyboard::eventFilter(QObject* watched, QEvent* event) {
    // A touch reaches the screens as a mouse click; the keyboard's own windows are no widgets.
    if (!watched->isWidgetType()) return false;
    auto* touched = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress && !IsTypingField(touched)) {
        // A touch beside the field puts the keyboard away, uncovering the buttons below it.
        QGuiApplication::inputMethod()->hide();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // The press has given the field the focus.
        if (Settings.OnScreenKeyboard && IsTypingField(touched) && touched->hasFocus())
            QGuiApplication::inputMethod()->show();
        QMetaObject::invokeMethod(
            this, [this] { FollowKeyboard(); }, Qt::QueuedConnection);
    }
    return false;
}

void OnScreenKeyboard::FocusMoved(QWidget* now) {
    if (IsTypingField(now))
        FollowKeyboard();
    else
        QGuiApplication::inputMethod()->hide();
}

void OnScreenKeyboard::FollowKeyboard() {
    // A window that moves under a finger would end the touch somewhere else: wait for the release.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
    QInputMethod* keyboard = QGuiApplication::inputMethod();
    QWidget* field = QApplication::focusWidget();
    if (!keyboard->isVisible() || !IsTypingField(field)) {
        PutWindowBack();
        return;
    }
    QWidget* window = field->window();
    // While a screen is modal, Qt blocks input to every other window: the keyboard's windows
    // become the screen's own.
    for (QWindow* own : KeyboardWindows()) own->setTransientParent(window->windowHandle());
    if (window != movedWindow_) {
        PutWindowBack();
        movedWindow_ = window;
        originalPosition_ = window->pos();
    }
    // Qt's virtual keyboard gives its place in its own window, which fills the screen.
    const QRect keys = keyboard->keyboardRectangle().toAlignedRect();
    const int frame = window->geometry().top() - window->pos().y();
    const int fieldTop = originalPosition_.y() + frame + field->mapTo(window, QPoint(0, 0)).y();
    const int overlap = keys.isEmpty() ? 0 : fieldTop + field->height() + kClearance - keys.top();
    const int room = fieldTop - window->screen()->availableGeometry().top();
    window->move(originalPosition_ - QPoint(0, std::clamp(overlap, 0, std::max(room, 0))));
}

void OnScreenKeyboard::PutWindowBack() {
    if (movedWindow_) movedWindow_->move(originalPosition_);
    movedWindow_ = nullptr;
}
