#include "ui/ScanSounds.h"

#include "context/Settings.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {
class Silence : public SoundPlayer {
public:
    void Play(ScanSound) override {}
};

Silence silence;
SoundPlayer* currentPlayer = &silence;

std::unique_ptr<QSoundEffect> Effect(const char* resource) {
    auto effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl(QString("qrc:/sounds/") + resource));
    return effect;
}
}  // namespace

SoundPlayer& Sounds() { return *currentPlayer; }

void SetSoundPlayer(SoundPlayer* player) { currentPlayer = player ? player : &silence; }

void PlayScanSound(ScanSound sound) {
    if (Settings.scanSound) Sounds().Play(sound);
}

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

void PutOffSoundPlayer::Prepare() {
    if (!player_) player_.emplace();
}

void PutOffSoundPlayer::Play(ScanSound sound) {
    Prepare();
    player_->Play(sound);
}
