#pragma once
// What every arc flight shares (harvest units, products, coins): the control point raised above
// the midpoint of start and end, and one frame's step of the flight's progress.
#include "engine/math/Vector3.h"
#include "engine/time/Time.h"

inline engine::Vector3 ArcControlPoint(engine::Vector3 start, engine::Vector3 end) {
    constexpr float kArcHeight = 3.0f;
    return (start + end) * 0.5f + engine::Vector3::up * kArcHeight;
}

// A zero duration (a content slip) lands at once instead of dividing by zero.
inline float AdvanceArc(float t, float duration) { return duration > 0 ? t + engine::Time::deltaTime() / duration : 1; }
