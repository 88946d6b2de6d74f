#pragma once
// Scalar helpers in single precision, shared by the vector and rotation types and by game code.
#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float; Approximately scales it as its lower tolerance.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Abs(float value) { return std::fabs(value); }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static float Sqrt(float value) { return std::sqrt(value); }
    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);

    // Interpolation with t clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    // Where value lies between a and b, clamped to [0, 1]; 0 when a equals b.
    static float InverseLerp(float a, float b, float value);
    // Steps current towards target by at most maxDelta; never overshoots.
    static float MoveTowards(float current, float target, float maxDelta);

    // Equal within a tolerance relative to the larger magnitude (1e-6 of it).
    static bool Approximately(float a, float b);

    // t wrapped into [0, length) (rounding may give length itself for t just below a multiple).
    static float Repeat(float t, float length);
    // Shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
};

}  // namespace engine
