#pragma once
// A sphere collider: centre in the object's local space and a radius.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { Change(center_, center); }
    float radius() const { return radius_; }
    void SetRadius(float radius) { Change(radius_, radius); }

    template <class V>
    void Fields(V& v) {
        TriggerField(v);
        FieldThrough(v, "center", center_, &SphereCollider::SetCenter);
        FieldThrough(v, "radius", radius_, &SphereCollider::SetRadius);
    }

    // Stays a sphere under any scale: the radius grows with the largest scale component.
    Shape WorldShape() const override;
    // The same shape with its centre already carried to world space.
    Shape WorldShapeAt(Vector3 worldCenter) const;

private:
    Vector3 center_ = Vector3::zero;
    float radius_ = 0.5f;
};

}  // namespace engine
