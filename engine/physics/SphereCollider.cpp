/*
 * Turns the collider's local centre and radius into a world-space sphere.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

Shape SphereCollider::WorldShape() const { return WorldShapeAt(transform().TransformPoint(center_)); }

Shape SphereCollider::WorldShapeAt(Vector3 worldCenter) const {
    const Vector3 s = transform().lossyScale();
    // Signs are dropped so mirrored objects work: scale (1, -3, 2) turns radius 0.5 into 1.5.
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return Shape::Sphere(worldCenter, radius_ * scale);
}

}  // namespace engine
