#pragma once
// Makes the physics components available to scene and template files by name:
// "BoxCollider", "SphereCollider", "Rigidbody" (idempotent).
namespace engine {
void RegisterPhysicsComponents();
}
