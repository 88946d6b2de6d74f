/*
 * Renders tones and noise bursts into one float buffer and converts it to 16-bit samples at the
 * end. Each Add cuts its voice to the buffer, then walks it sample by sample, multiplying a
 * waveform or filtered noise by a decay and an envelope and adding the result to what is already
 * there. Voices may therefore overlap and exceed full scale; ToPcm scales the whole mix once all
 * of them are in. Pitch, decay and cutoff advance by constant factors, which keeps the costly
 * maths mostly outside the loops.
 */
#include "desktop/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace desktop::synth {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kEndFade = 0.015f;  // seconds of linear fade closing every voice

// One period of each waveform, sampled finely enough that linear interpolation between entries
// stays far below what 16 bits can hold. Phases are 32-bit fixed-point fractions of a cycle that
// wrap by themselves; a table read is much cheaper than sin, asin or tanh.
constexpr int kTableBits = 12;
// 4096 steps to a cycle. A table holds one entry more, the start of the next cycle, so Read can
// use table[i + 1] even at i = 4095.
constexpr size_t kTableSize = size_t{1} << kTableBits;
using Table = std::array<float, kTableSize + 1>;

Table MakeTable(Wave wave) {
    Table table{};
    for (size_t i = 0; i <= kTableSize; ++i) {
        const float p = kTwoPi * static_cast<float>(i) / static_cast<float>(kTableSize);
        switch (wave) {
            case Wave::Triangle:
                table[i] = (2.0f / std::numbers::pi_v<float>)*std::asin(std::sin(p));
                break;
            case Wave::SoftSquare:
                // Dividing by tanh(2.5) brings the flattened peaks back to exactly 1.
                table[i] = std::tanh(2.5f * std::sin(p)) / std::tanh(2.5f);
                break;
            // Bell lands here too: its fundamental is a plain sine, and Mix::Add puts the higher
            // partials on top.
            default:
                table[i] = std::sin(p);
                break;
        }
    }
    return table;
}

const Table& TableFor(Wave wave) {
    // Built on the first call and shared by every voice afterwards.
    static const Table sine = MakeTable(Wave::Sine);
    static const Table triangle = MakeTable(Wave::Triangle);
    static const Table square = MakeTable(Wave::SoftSquare);
    switch (wave) {
        case Wave::Triangle:
            return triangle;
        case Wave::SoftSquare:
            return square;
        default:
            return sine;
    }
}

// The top 12 bits of the phase pick the entry and the low 20 bits blend towards the next. A
// quarter cycle, 0x40000000, gives entry 1024 with no blend, the peak of the sine.
float Read(const Table& table, uint32_t phase) {
    constexpr int kFractionBits = 32 - kTableBits;
    const uint32_t i = phase >> kFractionBits;
    const float frac = static_cast<float>(phase & ((1u << kFractionBits) - 1)) * (1.0f / (1u << kFractionBits));
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// A frequency as the phase step per sample.
uint32_t Step(double frequency, double rate) {
    // Whole cycles are dropped, as they would only wrap the phase back to the same place. 440 Hz
    // at 44100 samples per second is 0.009977 of a cycle, a step of about 42.85 million out of
    // 2^32.
    const double cycles = frequency / rate;
    return static_cast<uint32_t>(static_cast<uint64_t>((cycles - std::floor(cycles)) * 4294967296.0));
}

// xorshift32: small, fast, and the same everywhere.
float NextNoise(uint32_t& state) {
    // The state must not be 0, since these shifts would then leave it at 0 for good.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

// The attack ramp and the closing fade of a voice of `count` samples. An attack shorter than a
// sample starts at full level.
class Envelope {
public:
    // Needs a count of at least 1; both callers turn away spans under 2. The fade takes 15 ms or a
    // quarter of the voice, whichever is shorter: at 44100 Hz a voice of 1000 samples fades over
    // its last 250. It is measured back from the last sample, which therefore gets a level of
    // exactly 0.
    Envelope(size_t count, float attack, int rate)
        : last_(static_cast<float>(count - 1)),
          inverseAttack_(attack * static_cast<float>(rate) > 1.0f ? 1.0f / (attack * static_cast<float>(rate)) : 0.0f),
          inverseFade_(1.0f / std::min(kEndFade * static_cast<float>(rate), static_cast<float>(count) * 0.25f)) {}
    float operator()(size_t i) const {
        const auto at = static_cast<float>(i);
        const float rise = inverseAttack_ > 0 ? std::min(1.0f, at * inverseAttack_) : 1.0f;
        return rise * std::min(1.0f, (last_ - at) * inverseFade_);
    }

private:
    float last_;
    float inverseAttack_;
    float inverseFade_;
};

}  // namespace

// Note 69 is 440 Hz and 12 notes double the pitch, so note 81 gives 880 Hz.
float MidiToHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

Mix::Mix(float seconds, int sampleRate)
    : rate_(sampleRate),
      samples_(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate)), 0.0f) {}

// A negative start moves to 0 and keeps the full duration. A start past the end, or a duration
// that is not positive, gives an empty span. Because the count is cut here, before the envelope is
// built, a voice that overruns the buffer still fades out by the buffer's end.
Mix::Span Mix::SpanOf(float start, float duration) const {
    const auto first = static_cast<size_t>(std::max(0.0f, start) * static_cast<float>(rate_));
    if (first >= samples_.size() || !(duration > 0)) return {};
    const auto count = static_cast<size_t>(duration * static_cast<float>(rate_));
    return {first, std::min(count, samples_.size() - first)};
}

void Mix::Add(const Tone& tone) {
    const Span span = SpanOf(tone.start, tone.duration);
    if (span.count < 2) return;
    const double rate = rate_;
    const double end = tone.endFrequency > 0 ? tone.endFrequency : tone.frequency;
    // Glides and decays advance by a constant factor per sample.
    const double glide = std::pow(end / tone.frequency, 1.0 / static_cast<double>(span.count));
    // Without an end frequency the ratio is 1 and pow returns exactly 1, so the exact comparison
    // holds and the steps computed before the loop serve for the whole voice.
    const bool steady = glide == 1.0 && tone.vibratoDepth <= 0;
    // The decay is a rate per second spread over the samples: a rate of 3 leaves about 5% of the
    // level after one second.
    const double decayStep = std::exp(-tone.decay / rate);
    const double fastStep = std::exp(-7.0 / rate);
    const double fasterStep = std::exp(-14.0 / rate);
    const Table& table = TableFor(tone.wave);
    const Table& sine = TableFor(Wave::Sine);
    const bool bell = tone.wave == Wave::Bell;
    double frequency = tone.frequency;
    double decay = 1, fast = 1, faster = 1;
    uint32_t phase = 0, phase2 = 0, phase3 = 0;
    uint32_t step = Step(frequency, rate), step2 = Step(frequency * 2.76, rate), step3 = Step(frequency * 5.4, rate);
    uint32_t vibratoPhase = 0;
    const uint32_t vibratoStep = Step(tone.vibratoRate, rate);
    const Envelope envelope(span.count, tone.attack, rate_);
    for (size_t i = 0; i < span.count; ++i) {
        if (!steady) {
            // Vibrato bends a copy, so its swings do not build up in the frequency that carries
            // the glide.
            double f = frequency;
            if (tone.vibratoDepth > 0) {
                f *= 1.0 + tone.vibratoDepth * static_cast<double>(Read(sine, vibratoPhase));
                vibratoPhase += vibratoStep;
            }
            step = Step(f, rate);
            if (bell) step2 = Step(f * 2.76, rate), step3 = Step(f * 5.4, rate);
            frequency *= glide;
        }
        float wave = Read(table, phase);
        if (bell) {
            // Inharmonic partials that die faster than the fundamental.
            wave = 0.7f * wave + 0.25f * static_cast<float>(fast) * Read(sine, phase2) +
                   0.12f * static_cast<float>(faster) * Read(sine, phase3);
        }
        samples_[span.first + i] += tone.amplitude * static_cast<float>(decay) * envelope(i) * wave;
        phase += step, phase2 += step2, phase3 += step3;
        decay *= decayStep;
        fast *= fastStep;
        faster *= fasterStep;
    }
}

void Mix::Add(const Noise& noise) {
    const Span span = SpanOf(noise.start, noise.duration);
    if (span.count < 2) return;
    const double rate = rate_;
    const double end = noise.endCutoff > 0 ? noise.endCutoff : noise.cutoff;
    const double sweep = std::pow(end / noise.cutoff, 1.0 / static_cast<double>(span.count));
    const double decayStep = std::exp(-noise.decay / rate);
    double cutoff = noise.cutoff;
    double decay = 1;
    // A zero seed would silence the generator's variation, so it becomes 1.
    uint32_t state = noise.seed ? noise.seed : 1;
    float filtered = 0;
    const Envelope envelope(span.count, noise.attack, rate_);
    for (size_t i = 0; i < span.count; ++i) {
        // The share of the gap to the new noise value closed in one sample. A cutoff of 4000 Hz at
        // 44100 gives about 0.43; a lower cutoff gives a smaller share and a duller sound.
        const auto a = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff / rate));
        filtered += a * (NextNoise(state) - filtered);
        samples_[span.first + i] += noise.amplitude * static_cast<float>(decay) * envelope(i) * filtered;
        cutoff *= sweep;
        decay *= decayStep;
    }
}

std::vector<int16_t> Mix::ToPcm(float peak) const {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // An all-silent mix gets a gain of 0, which avoids dividing by zero.
    const float gain = loudest > 0 ? peak / loudest : 0.0f;
    std::vector<int16_t> pcm(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i) {
        // The clamp keeps a peak above 1 from overflowing 16 bits. With a peak of 0.8 the loudest
        // sample becomes 26214.
        const float v = std::clamp(samples_[i] * gain, -1.0f, 1.0f);
        pcm[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return pcm;
}

}  // namespace desktop::synth
