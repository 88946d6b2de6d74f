#pragma once
// A box collider: centre and size in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { Change(center_, center); }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size) { Change(size_, size); }

    template <class V>
    void Fields(V& v) {
        TriggerField(v);
        FieldThrough(v, "center", center_, &BoxCollider::SetCenter);
        FieldThrough(v, "size", size_, &BoxCollider::SetSize);
    }

    // An oriented box: the object's rotation turns it, its scale stretches it along its axes.
    Shape WorldShape() const override;
    // The same shape with its centre already carried to world space.
    Shape WorldShapeAt(Vector3 worldCenter) const;

private:
    Vector3 center_ = Vector3::zero;
    Vector3 size_ = Vector3::one;
};

}  // namespace engine
