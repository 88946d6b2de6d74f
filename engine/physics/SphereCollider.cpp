#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

Shape SphereCollider::WorldShape() const {
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return Shape::Sphere(t.TransformPoint(center), radius * scale);
}

}  // namespace engine
