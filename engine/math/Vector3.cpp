/*
 * Interpolation, stepping, angle and projection for 3D vectors, with degenerate input such as a
 * zero vector answered before any division.
 */
#include "engine/math/Vector3.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // A zero distance must return here, since the direction below divides by it.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos would give NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    const float sqrLength = planeNormal.sqrMagnitude();
    if (sqrLength < Mathf::Epsilon) return v;
    // Dividing by the squared length lets the normal have any length: v (1, 2, 3) with normal (0,
    // 2, 0) gives 4 / 4 = 1, hence (1, 0, 3).
    return v - planeNormal * (Dot(v, planeNormal) / sqrLength);
}

}  // namespace engine
