// Tells the barcode scanner from a person at the keyboard, for the whole program. The
// scanner types a code much faster than anyone types and ends it with Enter; such a burst
// must not press the default button of a message box that happens to be up. The key
// events' own times decide; an event without one (a synthetic event) takes the key clock.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>

class QKeyEvent;
class QLineEdit;
class QMessageBox;

// The characters typed last, as long as each followed the one before within the gap.
class KeyBurst {
public:
    // A shorter code is no scan: the shortest codes the van meets (EAN-8, the 6-digit
    // article labels) are longer, and so a person's quick "1" and Enter never counts.
    static constexpr int kShortestCode = 4;

    // A character typed at the given time (ms). True when it follows the one before
    // within maxGap, so that it belongs to the same burst.
    bool Character(const QString& text, uint64_t time, int maxGap);
    // Enter at the given time: the code when Enter ends a burst of kShortestCode or more
    // characters. Afterwards nothing is pending.
    std::optional<QString> Enter(uint64_t time, int maxGap);
    // Any other key: what came before is no burst.
    void Break() { code_.clear(); }

private:
    QString code_;
    uint64_t last_ = 0;
};

// The time in milliseconds for key events that carry none. Tests may set their own clock;
// nullptr sets back the monotonic clock.
using KeyClock = std::function<uint64_t()>;
void SetKeyClock(KeyClock clock);

// Marks a line edit as a scan field: after a box that held scanner codes, the focus goes
// back to the scan field that had it last.
void MarkScanField(QLineEdit* field);

// The application-wide key watcher. While a message box is up, the Enter that ends a
// burst is taken from it and handed to onBurstInBox with the code (and the burst's own
// characters are kept from it); a person's Enter reaches the box as always. A burst that a
// box kept a character of is kept whole: when a tap closes the box halfway, the rest of
// the burst up to its Enter reaches no field, and the code goes to onBurstAfterBox.
// Elsewhere every key passes unchanged: a burst into a scan field is just typing and Enter.
class ScanBurstFilter : public QObject {
public:
    // Returns whether the box kept the code; a box that did not gets the Enter after all.
    using BurstInBox = std::function<bool(QMessageBox* box, const QString& code)>;
    using BurstAfterBox = std::function<void(const QString& code)>;

    // Installs itself on the application.
    ScanBurstFilter(BurstInBox onBurstInBox, BurstAfterBox onBurstAfterBox);
    ~ScanBurstFilter() override;

    // The scan field that had the focus last, while it exists.
    QLineEdit* LastScanField() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FirstReceiver(QObject* watched, QEvent* event);
    bool KeyPress(QWidget* receiver, QKeyEvent* key);

    BurstInBox onBurstInBox_;
    BurstAfterBox onBurstAfterBox_;
    KeyBurst burst_;
    bool burstKept_ = false;  // a box kept a character of the burst going on
    QPointer<QLineEdit> lastScanField_;
    std::set<int> keptKeys_;  // burst characters kept from a box, until their release
    const QEvent* lastEvent_ = nullptr;
    QPointer<QObject> lastReceiver_;
};
