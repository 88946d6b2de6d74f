#pragma once
// The base of every collider: a shape on a scene object that takes part in trigger contacts and
// ray casts while it is enabled on an active object. Its shape follows the object's transform:
// position, rotation and scale (a parent's non-uniform scale under rotation is taken as a scale
// along the collider's own axes).
#include <cstdint>
#include <cstring>

#include "engine/physics/Bounds.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    // A trigger volume reports contacts instead of blocking anything.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    // The nearest Rigidbody on this object or its parents, when it is enabled; null otherwise.
    Rigidbody* attachedRigidbody() const;
    // The world box that encloses the shape.
    Bounds bounds() const { return WorldShape().bounds(); }
    // The shape in world space, as of the object's current transform.
    virtual Shape WorldShape() const = 0;

    // Registration order: a stable tie-break between colliders.
    uint64_t sequence() const { return sequence_; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    // The concrete shape: lets the physics system read shape values without a virtual call.
    enum class Kind : uint8_t { Other, Box, Sphere };
    Collider() = default;
    explicit Collider(Kind kind) : kind_(kind) {}

    // To be called whenever the trigger flag or a shape value really changes: the physics system
    // reads them only when told so, and sorts the collider again at the next step.
    void ShapeChanged();
    // Sets a shape value and tells of it when its bits differ.
    template <class T>
    void Change(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        ShapeChanged();
    }
    // Content reads and writes a field through a copy, so what it sets is told like any other
    // change.
    template <class V, class T, class Self>
    void FieldThrough(V& v, const char* name, T value, void (Self::*set)(T)) {
        v(name, value);
        (static_cast<Self*>(this)->*set)(value);
    }
    template <class V>
    void TriggerField(V& v) {
        FieldThrough(v, "isTrigger", isTrigger_, &Collider::SetTrigger);
    }

private:
    friend class PhysicsSystem;
    Kind kind_ = Kind::Other;
    bool isTrigger_ = false;
    uint64_t sequence_ = 0;  // registration order, for deterministic tie-breaks
    int slot_ = -1;          // index in the physics system's list while registered
    int restingSlot_ = -1;   // its entry among the colliders without a body, while it is one
    int movingSlot_ = -1;    // its entry among the colliders with a body, while it is one
    bool pending_ = false;   // to be sorted again (resting or moving) at the next step
};

}  // namespace engine
