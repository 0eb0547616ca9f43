#include "ui/ScanFeedback.h"

#include "ui/ScanSounds.h"

#include <QLineEdit>
#include <QTimer>

namespace {
const QColor kBookedColour(140, 225, 140);
const QColor kNotBookedColour(245, 140, 140);

// The one flash of a field, made at its first scan and kept as long as the field lives: a
// flash object that went away after its flash could be found again, started and then
// destroyed by its own clean-up, and would leave the field coloured. The field's own
// palette is taken when a flash starts on a field that is not flashing, and given back
// when the last flash ends; a scan during a flash starts it afresh.
class Flash : public QTimer {
public:
    explicit Flash(QLineEdit* field) : QTimer(field), field_(field) {
        setObjectName("ScanFlash");
        setSingleShot(true);
        connect(this, &QTimer::timeout, this, [this] { field_->setPalette(ownPalette_); });
    }
    void Start(const QColor& background) {
        if (!isActive()) ownPalette_ = field_->palette();
        QPalette flashing = ownPalette_;
        flashing.setColor(QPalette::Base, background);
        flashing.setColor(QPalette::Text, Qt::black);
        field_->setPalette(flashing);
        start(kScanFlashMs);
    }

private:
    QLineEdit* field_;
    QPalette ownPalette_;
};
}  // namespace

void ShowScanOutcome(QLineEdit* field, bool booked) {
    PlayScanSound(booked ? ScanSound::Booked : ScanSound::NotBooked);
    auto* flash = static_cast<Flash*>(field->findChild<QTimer*>("ScanFlash", Qt::FindDirectChildrenOnly));
    if (!flash) flash = new Flash(field);
    flash->Start(booked ? kBookedColour : kNotBookedColour);
}
