#pragma once
// A tiny additive synthesiser for the game's sounds: tones (a few waveforms, pitch glides,
// vibrato, attack and exponential decay) and filtered noise bursts mixed into a mono buffer.
// Every voice fades to silence by its own end and by the buffer's end, so a buffer always starts
// and ends at rest (music loops join cleanly). Noise comes from a seeded generator of its own:
// the same description gives the same samples on every run, and the game's seeded random
// numbers are never touched.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace desktop::synth {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, SoftSquare, Bell };

struct Tone {
    float start = 0;     // seconds
    float duration = 0;  // seconds
    float frequency = 440;
    float endFrequency = 0;  // glides to it over the duration; 0 keeps the pitch
    Wave wave = Wave::Sine;
    float amplitude = 0.5f;
    float attack = 0.005f;   // seconds
    float decay = 0;         // exponential decay rate, per second
    float vibratoRate = 0;   // Hz
    float vibratoDepth = 0;  // share of the frequency
};

struct Noise {
    float start = 0;
    float duration = 0;
    float amplitude = 0.5f;
    float cutoff = 4000;  // one-pole low-pass, Hz
    float endCutoff = 0;  // sweeps to it; 0 keeps the cutoff
    float attack = 0.002f;
    float decay = 0;
    uint32_t seed = 1;
};

float MidiToHz(int note);

class Mix {
public:
    explicit Mix(float seconds, int sampleRate = kSampleRate);
    void Add(const Tone& tone);
    void Add(const Noise& noise);
    // Scaled so the loudest sample reaches `peak` of full scale (silence stays silence).
    std::vector<int16_t> ToPcm(float peak = 0.8f) const;
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return rate_; }

private:
    // The voice's span in samples, cut at the buffer's end.
    struct Span {
        size_t first = 0, count = 0;
    };
    Span SpanOf(float start, float duration) const;

    int rate_;
    std::vector<float> samples_;
};

}  // namespace desktop::synth
