#pragma once
// A sphere collider: centre in the object's local space and a radius.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}

    Vector3 center = Vector3::zero;
    float radius = 0.5f;

    template <class V>
    void Fields(V& v) {
        v("isTrigger", isTrigger);
        v("center", center);
        v("radius", radius);
    }

    // Stays a sphere under any scale: the radius grows with the largest scale component.
    Shape WorldShape() const override;
    // The same shape with its centre already carried to world space.
    Shape WorldShapeAt(Vector3 worldCenter) const;
    std::array<float, 6> LocalShapeValues() const override { return {center.x, center.y, center.z, radius, 0, 0}; }
};

}  // namespace engine
