// The sounds that tell the person what became of a scan without their looking at the
// screen. The program plays them through Qt Multimedia; tests put a recording player in.
#pragma once

#include <memory>
#include <optional>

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

// The program's player: the WAV files built into the program. A machine without an audio
// output stays silent.
class QtSoundPlayer : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    void Play(ScanSound sound) override;

private:
    std::unique_ptr<QSoundEffect> booked_;
    std::unique_ptr<QSoundEffect> notBooked_;
};

// The program's player made when first needed: the media back end loads at Prepare() (just
// after the main menu's first paint) or at the first sound, whichever comes first.
class PutOffSoundPlayer : public SoundPlayer {
public:
    void Prepare();
    void Play(ScanSound sound) override;

private:
    std::optional<QtSoundPlayer> player_;
};
