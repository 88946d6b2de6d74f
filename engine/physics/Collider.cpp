/*
 * Connects a collider's lifecycle and value changes to its world's PhysicsSystem. Enabling
 * registers it, disabling unregisters it, and destruction makes the system drop the pairs that
 * name it. Changed values reach the system only while the collider holds a slot.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    const PhysicsSystem* system = gameObject().world().GetSystem<PhysicsSystem>();
    return system ? system->BodyOf(gameObject()) : nullptr;
}

void Collider::SetTrigger(bool trigger) { Change(isTrigger_, trigger); }

void Collider::ShapeChanged() {
    if (slot_ < 0) return;  // not registered: it is sorted as it registers
    if (PhysicsSystem* system = gameObject().world().GetSystem<PhysicsSystem>()) system->ShapeChanged(*this);
}

// Of adds the system when the world has none; the other hooks only look it up and do nothing
// without it.
void Collider::OnEnable() { PhysicsSystem::Of(gameObject().world()).Register(*this); }

void Collider::OnDisable() {
    if (PhysicsSystem* system = gameObject().world().GetSystem<PhysicsSystem>()) system->Unregister(*this);
}

void Collider::OnDestroy() {
    if (PhysicsSystem* system = gameObject().world().GetSystem<PhysicsSystem>()) system->ForgetCollider(*this);
}

}  // namespace engine
