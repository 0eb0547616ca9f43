// The scan sounds' player lives in a Qt plugin beside the program, so that Qt Multimedia and
// the audio libraries under it are loaded when the first sound is near, not at the start.
#pragma once

#include <QtPlugin>

#include <memory>

class SoundPlayer;

class SoundPlayerMaker {
public:
    virtual ~SoundPlayerMaker() = default;
    virtual std::unique_ptr<SoundPlayer> MakePlayer() = 0;
};

#define ZIVO_SOUND_PLAYER_MAKER_IID "nl.zivo.ZIVOSales.SoundPlayerMaker/1"
Q_DECLARE_INTERFACE(SoundPlayerMaker, ZIVO_SOUND_PLAYER_MAKER_IID)

// The plugin's file name, found in the program's own folder.
inline constexpr char kScanSoundsPlugin[] = "zivo-scan-sounds";
