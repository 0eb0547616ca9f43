#include "ui/ScanFeedback.h"

#include "ui/ScanSounds.h"

#include <QLineEdit>
#include <QTimer>

namespace {
const QColor kBookedColour(140, 225, 140);
const QColor kNotBookedColour(245, 140, 140);

// Lives on the field while it flashes and gives the field its own palette back when the
// flash ends; a new scan during a flash starts the flash afresh from that same palette.
class Flash : public QTimer {
public:
    explicit Flash(QLineEdit* field) : QTimer(field), field_(field), ownPalette_(field->palette()) {
        setObjectName("ScanFlash");
        setSingleShot(true);
        connect(this, &QTimer::timeout, this, [this] {
            field_->setPalette(ownPalette_);
            deleteLater();
        });
    }
    void Start(const QColor& background) {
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
