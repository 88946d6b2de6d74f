#pragma once
// Easing curves for tweens: each maps progress 0..1 to eased progress, with 0 -> 0 and 1 -> 1.
namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack
};

// The eased value of t, which is clamped to [0, 1] first.
float EaseValue(Ease ease, float t);

}  // namespace engine
