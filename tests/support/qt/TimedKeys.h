// Key events with time stamps of their own, as the platform delivers them: a scanner's
// burst and a person's typing differ only in the time between the keys.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstdint>

// Presses and releases one key at the given time (ms) in the target, or else in the widget
// that has the focus (the active window when none has).
inline void KeyAt(uint64_t time, int key, const QString& text = QString(), QWidget* target = nullptr) {
    if (!target) target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!target) return;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        event.setTimestamp(time);
        QApplication::sendEvent(target, &event);
    }
}

// Types the text one key every gap milliseconds from start on, then Enter after the same
// gap, into the target as KeyAt does; returns the time of the Enter.
inline uint64_t TypeWithEnter(uint64_t start, const QString& text, int gap, QWidget* target = nullptr) {
    uint64_t time = start;
    for (const QChar c : text) {
        KeyAt(time, c.toUpper().unicode(), QString(c), target);
        time += gap;
    }
    KeyAt(time, Qt::Key_Return, "\r", target);
    return time;
}

// What a scanner sends: 4 ms between the keys. A fast typist leaves 120 ms.
inline constexpr int kScannerGapMs = 4;
inline constexpr int kTypistGapMs = 120;
