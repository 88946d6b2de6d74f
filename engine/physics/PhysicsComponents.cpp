/*
 * Binds content names to the three physics component types in ComponentRegistry; the strings must
 * match those used in scene and template files.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
}

}  // namespace engine
