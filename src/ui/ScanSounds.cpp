#include "ui/ScanSounds.h"

#include "context/Settings.h"
#include "ui/SoundPlayerPlugin.h"

#include <QCoreApplication>
#include <QPluginLoader>

namespace {
class Silence : public SoundPlayer {
public:
    void Play(ScanSound) override {}
};

Silence silence;
SoundPlayer* currentPlayer = &silence;
}  // namespace

SoundPlayer& Sounds() { return *currentPlayer; }

void SetSoundPlayer(SoundPlayer* player) { currentPlayer = player ? player : &silence; }

void PlayScanSound(ScanSound sound) {
    if (Settings.scanSound) Sounds().Play(sound);
}

PutOffSoundPlayer::PutOffSoundPlayer() = default;
PutOffSoundPlayer::~PutOffSoundPlayer() = default;

void PutOffSoundPlayer::Prepare() {
    if (tried_) return;
    tried_ = true;
    QPluginLoader plugin(QCoreApplication::applicationDirPath() + "/" + kScanSoundsPlugin);
    auto* maker = qobject_cast<SoundPlayerMaker*>(plugin.instance());
    if (maker)
        player_ = maker->MakePlayer();
    else
        qWarning("De scangeluiden kunnen niet worden geladen: %s", qPrintable(plugin.errorString()));
}

void PutOffSoundPlayer::Play(ScanSound sound) {
    Prepare();
    if (player_) player_->Play(sound);
}
