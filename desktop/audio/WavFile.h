#pragma once
// 16-bit PCM WAV files in memory, the form SDL_mixer loads with Mix_LoadWAV_RW.
#include <cstdint>
#include <vector>

namespace desktop {

// A RIFF/WAVE file holding the samples (interleaved when channels > 1).
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate, int channels = 1);

struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;
};
// Reads back a file EncodeWav wrote (a canonical 44-byte header); false for anything else.
bool DecodeWav(const std::vector<uint8_t>& bytes, WavInfo& out);

}  // namespace desktop
