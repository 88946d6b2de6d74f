#include "engine/physics/BoxCollider.h"

#include "engine/scene/Transform.h"

namespace engine {

Shape BoxCollider::WorldShape() const {
    const Transform& t = transform();
    return Shape::Box(t.TransformPoint(center), t.rotation(), Vector3::Scale(size, t.lossyScale()) * 0.5f);
}

}  // namespace engine
