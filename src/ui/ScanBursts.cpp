/*
 * Tells scanner bursts from typing by timing each printable key against the one before, through an
 * event filter on the whole application. KeyBurst holds the pending characters and the time of the
 * last one. ScanBurstFilter feeds it each key press, seen only at its first receiving widget, and
 * remembers the scan field focused last. While a message box is up, it keeps the burst's
 * characters and its Enter from the box and passes the code to the callbacks; keys it kept also
 * have their releases swallowed.
 */
#include "ui/ScanBursts.h"

#include "context/Settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

#include <chrono>
#include <utility>

namespace {
// The dynamic property that MarkScanField sets and the FocusIn case reads.
const char* const kScanFieldProperty = "zivoScanField";

uint64_t MonotonicMilliseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

KeyClock keyClock;

uint64_t TimeOf(const QKeyEvent* key) {
    // A timestamp of 0 means the event carries no time of its own.
    if (key->timestamp() != 0) return key->timestamp();
    return keyClock ? keyClock() : MonotonicMilliseconds();
}

bool IsModifier(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return true;
        default:
            return false;
    }
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

QMessageBox* BoxOf(QWidget* widget) { return qobject_cast<QMessageBox*>(widget->window()); }
}  // namespace

bool KeyBurst::Character(const QString& text, uint64_t time, int maxGap) {
    // Example with maxGap 30: characters at 1000 and 1020 form one burst, while one at 1060 starts
    // a new burst with itself. A time earlier than the last character also starts afresh.
    const bool follows = !code_.isEmpty() && time >= last_ && time - last_ <= static_cast<uint64_t>(maxGap);
    code_ = follows ? code_ + text : text;
    last_ = time;
    return follows;
}

std::optional<QString> KeyBurst::Enter(uint64_t time, int maxGap) {
    // Enter ends a burst only after at least kShortestCode characters and within the gap; the
    // pending code is cleared either way.
    const bool ends = code_.size() >= kShortestCode && time >= last_ && time - last_ <= static_cast<uint64_t>(maxGap);
    const QString code = code_;
    code_.clear();
    if (ends) return code;
    return std::nullopt;
}

void SetKeyClock(KeyClock clock) { keyClock = std::move(clock); }

void MarkScanField(QLineEdit* field) { field->setProperty(kScanFieldProperty, true); }

ScanBurstFilter::ScanBurstFilter(BurstInBox onBurstInBox, BurstAfterBox onBurstAfterBox)
    : onBurstInBox_(std::move(onBurstInBox)), onBurstAfterBox_(std::move(onBurstAfterBox)) {
    QApplication::instance()->installEventFilter(this);
}

ScanBurstFilter::~ScanBurstFilter() {
    if (QCoreApplication* application = QApplication::instance()) application->removeEventFilter(this);
}

QLineEdit* ScanBurstFilter::LastScanField() const { return lastScanField_; }

bool ScanBurstFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
            if (watched->property(kScanFieldProperty).toBool()) lastScanField_ = static_cast<QLineEdit*>(watched);
            return false;
        case QEvent::KeyPress:
            return FirstReceiver(watched, event) &&
                   KeyPress(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Only the release of a key whose press was kept is swallowed, and the erase means
            // each kept press takes one release.
            if (!FirstReceiver(watched, event) || key->isAutoRepeat() || !keptKeys_.erase(key->key())) return false;
            key->accept();
            return true;
        }
        default:
            return false;
    }
}

// A key event that nobody takes goes on to the parents of its receiver; each of them
// passes through this filter again. Only its first receiver counts.
bool ScanBurstFilter::FirstReceiver(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A propagated event is the same object arriving at an ancestor of the widget that saw it
    // before, so that ancestor does not count as a receiver.
    if (event == lastEvent_ && lastReceiver_ && lastReceiver_ != watched && lastReceiver_->isWidgetType() &&
        widget->isAncestorOf(static_cast<QWidget*>(lastReceiver_.data())))
        return false;
    lastEvent_ = event;
    lastReceiver_ = watched;
    return true;
}

bool ScanBurstFilter::KeyPress(QWidget* receiver, QKeyEvent* key) {
    // Modifiers pass without breaking the burst, so a shifted capital does not split a code.
    if (IsModifier(key->key())) return false;
    if (key->isAutoRepeat()) {  // a key held down repeats about as fast as a scanner types
        burst_.Break();
        burstKept_ = false;
        return false;
    }
    const uint64_t time = TimeOf(key);
    const int maxGap = Settings.scannerKeyGapMs;
    QMessageBox* box = BoxOf(receiver);
    if (IsEnter(key->key())) {
        // Every Enter clears burstKept_, so the kept state never carries into the next burst.
        const bool kept = std::exchange(burstKept_, false);
        const std::optional<QString> code = burst_.Enter(time, maxGap);
        if (!code) return false;
        if (box) {
            if (!onBurstInBox_(box, *code)) return false;
        } else {
            // Outside a box, the code is taken only when a box kept part of this burst; otherwise
            // the Enter reaches the focused widget as usual.
            if (!kept) return false;
            onBurstAfterBox_(*code);
        }
        key->accept();
        return true;
    }
    if (key->text().isEmpty() || !key->text().at(0).isPrint()) {
        burst_.Break();
        burstKept_ = false;
        return false;
    }
    const bool follows = burst_.Character(key->text(), time, maxGap);
    if (!follows) burstKept_ = false;
    // A box has no use for characters, and a burst's own never reach it: a blank in a code
    // would press the button that has the focus. Only a person's blank does. Once a box
    // kept a character, the rest of its burst is kept too, wherever the focus went since.
    const bool keep = burstKept_ || (box && (follows || key->text() != QStringLiteral(" ")));
    if (!keep) return false;
    burstKept_ = true;
    keptKeys_.insert(key->key());
    key->accept();
    return true;
}
