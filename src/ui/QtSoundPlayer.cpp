// The program's player through Qt Multimedia: built into the scan sounds' plugin only (and
// into the tests that play it directly), never into the program itself.
#include "ui/ScanSounds.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {
std::unique_ptr<QSoundEffect> Effect(const char* resource) {
    auto effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl(QString("qrc:/sounds/") + resource));
    return effect;
}
}  // namespace

QtSoundPlayer::QtSoundPlayer() {
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    booked_ = Effect("scan-booked.wav");
    notBooked_ = Effect("scan-not-booked.wav");
}

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::Play(ScanSound sound) {
    QSoundEffect* effect = (sound == ScanSound::Booked ? booked_ : notBooked_).get();
    if (!effect) return;
    effect->stop();  // a scan right after the last one starts its sound afresh
    effect->play();
}
