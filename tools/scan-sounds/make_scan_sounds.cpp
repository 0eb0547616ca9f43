// Makes the two scan sounds as WAV files (16-bit PCM, mono): a short high tone for a scan
// that was booked, a low double tone for one that was not. The build runs it and puts the
// files into the program.
//
// Usage: make_scan_sounds OUTPUT-FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {
constexpr int kRate = 44100;
constexpr double kFadeSeconds = 0.005;  // no click at either end of a tone

struct Tone {
    double frequency;  // 0 is silence
    double seconds;
};

// A tone with a few odd harmonics, so that a low one still carries on small speakers.
std::vector<int16_t> Render(const std::vector<Tone>& tones, double loudness) {
    std::vector<int16_t> samples;
    for (const Tone& tone : tones) {
        const int count = static_cast<int>(tone.seconds * kRate);
        const int fade = static_cast<int>(kFadeSeconds * kRate);
        for (int i = 0; i < count; ++i) {
            double value = 0;
            if (tone.frequency > 0) {
                const double phase = 2 * std::numbers::pi * tone.frequency * i / kRate;
                value = std::sin(phase) + std::sin(3 * phase) / 4 + std::sin(5 * phase) / 10;
                value *= std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(count - i) / fade});
            }
            samples.push_back(static_cast<int16_t>(value / 1.35 * loudness * 32767));
        }
    }
    return samples;
}

void PutLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);  // size of the format block
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, 1, 2);   // mono
    PutLittleEndian(out, kRate, 4);
    PutLittleEndian(out, kRate * 2, 4);  // bytes per second
    PutLittleEndian(out, 2, 2);          // bytes per sample frame
    PutLittleEndian(out, 16, 2);         // bits per sample
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    for (int16_t sample : samples) PutLittleEndian(out, static_cast<uint16_t>(sample), 2);
    return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT-FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = WriteWav(folder + "/scan-booked.wav", Render({{1760, 0.09}}, 0.8)) &&
                         WriteWav(folder + "/scan-not-booked.wav", Render({{330, 0.16}, {0, 0.07}, {330, 0.16}}, 0.9));
    if (!written) std::cerr << "cannot write the sounds into " << folder << "\n";
    return written ? 0 : 1;
}
