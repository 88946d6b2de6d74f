/*
 * Length-based operations of the 2D vector, with tiny or zero lengths handled before anything is
 * divided by them.
 */
#include "engine/math/Vector2.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
    const float length = magnitude();
    if (length > 1e-5f) return *this / length;
    return zero;
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // Comparing squares saves a root when the target is in reach. The sign check keeps a negative
    // step, which moves away from the target, from passing as its positive square.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

}  // namespace engine
