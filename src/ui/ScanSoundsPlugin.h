// The scan sounds' plugin (zivo-scan-sounds.so): makes the Qt Multimedia player for the
// program.
#pragma once

#include "ui/SoundPlayerPlugin.h"

#include <QObject>

class ScanSoundsPlugin : public QObject, public SoundPlayerMaker {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZIVO_SOUND_PLAYER_MAKER_IID)
    Q_INTERFACES(SoundPlayerMaker)

public:
    std::unique_ptr<SoundPlayer> MakePlayer() override;
};
