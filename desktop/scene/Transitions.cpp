/*
 * Computes a door's openness, a facility's pop and a pad's progress as pure functions of numbers
 * the caller keeps.
 */
#include "desktop/scene/Transitions.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
constexpr float kOvershoot = 1.1f;
constexpr float kRiseShare = 2.0f / 3.0f;
}  // namespace

float SwingToward(float current, float target, float elapsed) {
    // elapsed must come first: std::max returns its first argument when the comparison with NaN
    // fails, so NaN reaches the check below.
    const float step = std::max(elapsed, 0.0f) / kDoorSwingSeconds;
    if (!(step == step)) return target;  // NaN time: land at once
    return current < target ? std::min(current + step, target) : std::max(current - step, target);
}

float PopScale(float since) {
    if (!(since > 0)) return 0;
    const float t = since / kPopSeconds;
    if (t >= 1) return 1;
    // At 0.1 s t is 1/3, and the scale is 1.1 × (1/3) / (2/3) = 0.55.
    if (t < kRiseShare) return kOvershoot * t / kRiseShare;
    return kOvershoot + (1 - kOvershoot) * (t - kRiseShare) / (1 - kRiseShare);
}

float PaidShare(int paid, int price) {
    if (price <= 0 || paid <= 0) return 0;
    return std::min(1.0f, static_cast<float>(paid) / static_cast<float>(price));
}

}  // namespace desktop
