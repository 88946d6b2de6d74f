/*
 * Computes the easing curves as closed formulas of the clamped progress, without any state.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float EaseValue(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump where it switches.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            const float u = 1.0f - t;
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * Mathf::PI * 0.5f);
        case Ease::OutSine:
            return std::sin(t * Mathf::PI * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * Mathf::PI));
        case Ease::OutBack: {
            constexpr float overshoot = 1.70158f;
            const float u = t - 1.0f;
            // Rises above 1 before settling: t = 0.5 gives about 1.088, so an eased value passes
            // its target and comes back.
            return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
        }
    }
    // Reached only by a value that is no enumerator, which is eased linearly.
    return t;
}

}  // namespace engine
