/*
 * Produces its random numbers from one process-wide 128-bit state, so the order of draws is part
 * of the result: adding or removing a draw shifts the ones after it.
 */
#include "engine/app/Random.h"

namespace engine {
namespace {

// xoshiro128** — small, fast and fully specified.
struct State {
    static constexpr uint32_t kStart[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x3C6EF372u};
    uint32_t s[4] = {kStart[0], kStart[1], kStart[2], kStart[3]};
};

State& Rng() {
    static State state;
    return state;
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t Next() {
    auto& s = Rng().s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

// Advances x by a fixed odd constant and mixes a copy of it, so neighbouring seeds give unlike
// state words.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::ResetState() { Rng() = State{}; }

void Random::InitState(uint64_t seed) {
    auto& s = Rng().s;
    for (int i = 0; i < 4; i += 2) {
        uint64_t v = SplitMix(seed);
        s[i] = static_cast<uint32_t>(v);
        s[i + 1] = static_cast<uint32_t>(v >> 32);
    }
    // An all-zero state would stay zero for ever, since each step only shifts, rotates and XORs
    // it.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

float Random::Value() {
    // 24 random bits over [0, 2^24], so both 0 and 1 can come out.
    const uint32_t bits = Next() % ((1u << 24) + 1);
    return static_cast<float>(bits) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    // An empty range takes no draw, so the sequence stays where it was.
    if (max <= min) return min;
    // Widened to 64 bits because the difference can exceed an int: from -2000000000 to 2000000000
    // the span is 4000000000.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

}  // namespace engine
