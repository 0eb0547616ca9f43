// The sounds that tell the person what became of a scan without their looking at the
// screen. The program plays them through Qt Multimedia; tests put a recording player in.
#pragma once

#include <QString>

#include <memory>

class QSoundEffect;

enum class ScanSound { Booked, NotBooked };

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void Play(ScanSound sound) = 0;
};

// The process-wide player. Never null: until one is installed nothing is heard.
SoundPlayer& Sounds();
void SetSoundPlayer(SoundPlayer* player);

// Plays the sound unless the settings turn scan sounds off.
void PlayScanSound(ScanSound sound);

// The Qt Multimedia player: the WAV files built into the scan sounds' plugin. A machine
// without an audio output stays silent. Made by the plugin (ui/SoundPlayerPlugin.h), never
// linked into the program.
class QtSoundPlayer : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    void Play(ScanSound sound) override;

private:
    std::unique_ptr<QSoundEffect> booked_;
    std::unique_ptr<QSoundEffect> notBooked_;
};

// The program's player: the scan sounds' plugin is loaded at Prepare() (just after the main
// menu's first paint) or at the first sound, whichever comes first. A plugin that cannot be
// loaded is written once to the error log, with the loader's own text, and the scans stay silent.
class PutOffSoundPlayer : public SoundPlayer {
public:
    // The plugin is looked for in pluginFolder; empty: the program's own folder.
    explicit PutOffSoundPlayer(QString pluginFolder = {});
    ~PutOffSoundPlayer() override;
    void Prepare();
    void Play(ScanSound sound) override;

private:
    QString pluginFolder_;
    bool tried_ = false;
    std::unique_ptr<SoundPlayer> player_;
};
