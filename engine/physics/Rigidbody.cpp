#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Rigidbody::OnCreate() {
    PhysicsSystem::Of(gameObject().world()).AddBody(*this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsSystem* system = gameObject().world().GetSystem<PhysicsSystem>()) system->RemoveBody(*this);
}

}  // namespace engine
