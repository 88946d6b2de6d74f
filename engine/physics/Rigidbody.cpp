/*
 * Passes the component's lifecycle on to the world's PhysicsSystem, which adds, re-examines or
 * removes the body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Rigidbody::OnCreate() { PhysicsSystem::Of(gameObject().world()).AddBody(*this); }

// Its colliders change between resting and moving.
void Rigidbody::OnEnable() { PhysicsSystem::Of(gameObject().world()).BodyChanged(*this); }

void Rigidbody::OnDisable() {
    // Unlike creation, teardown only looks the system up and does nothing when there is none.
    if (PhysicsSystem* system = gameObject().world().GetSystem<PhysicsSystem>()) system->BodyChanged(*this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsSystem* system = gameObject().world().GetSystem<PhysicsSystem>()) system->RemoveBody(*this);
}

}  // namespace engine
