// Stands in for the speakers while it lives: every sound played is recorded by name
// ("booked", "not booked"), in order.
#pragma once

#include "ui/ScanSounds.h"

#include <string>
#include <vector>

class RecordingSoundPlayer : public SoundPlayer {
public:
    RecordingSoundPlayer() { SetSoundPlayer(this); }
    ~RecordingSoundPlayer() override { SetSoundPlayer(nullptr); }
    void Play(ScanSound sound) override { played.push_back(sound == ScanSound::Booked ? "booked" : "not booked"); }

    std::vector<std::string> played;
};
