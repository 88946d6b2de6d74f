/*
 * Turns the box's local centre and size into a world shape using the object's current transform;
 * size 2 at scale 3 gives half extent 3.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Transform.h"

namespace engine {

Shape BoxCollider::WorldShape() const { return WorldShapeAt(transform().TransformPoint(center_)); }

Shape BoxCollider::WorldShapeAt(Vector3 worldCenter) const {
    const Transform& t = transform();
    return Shape::Box(worldCenter, t.rotation(), Vector3::Scale(size_, t.lossyScale()) * 0.5f);
}

}  // namespace engine
