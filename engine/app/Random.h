#pragma once
// The one seeded random source of the game. Every draw goes through it so that a run with the
// same seed, inputs and content repeats frame for frame. The draws are computed here rather than
// with the standard distributions, whose results differ between library versions.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // Back to the state a fresh run starts with, before any InitState.
    static void ResetState();
    // A float in [0, 1], both ends included.
    static float Value();
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // An int in [min, max): the upper end excluded; min when max <= min.
    static int Range(int min, int max);
};

}  // namespace engine
