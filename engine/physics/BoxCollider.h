#pragma once
// A box collider: centre and size in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}

    Vector3 center = Vector3::zero;
    Vector3 size = Vector3::one;

    template <class V>
    void Fields(V& v) {
        v("isTrigger", isTrigger);
        v("center", center);
        v("size", size);
    }

    // An oriented box: the object's rotation turns it, its scale stretches it along its axes.
    Shape WorldShape() const override;
    // The same shape with its centre already carried to world space.
    Shape WorldShapeAt(Vector3 worldCenter) const;
    std::array<float, 6> LocalShapeValues() const override {
        return {center.x, center.y, center.z, size.x, size.y, size.z};
    }
};

}  // namespace engine
