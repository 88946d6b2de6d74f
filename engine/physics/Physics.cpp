/*
 * Finds the nearest 3D ray hit by testing the world shape of each collider registered with the
 * current world's PhysicsSystem. The shorter overloads only reorder arguments and forward to the
 * full one, which filters by layer, destruction and trigger flag before the shape test. Shapes are
 * computed from current transforms, so a cast sees moves made since the last physics step.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Ray casts are rare (a tap, a press), so they test every collider rather than keep a tree.
const std::vector<Collider*>* Physics::CurrentColliders() {
    World* world = World::Current();
    if (!world) return nullptr;
    const PhysicsSystem* system = world->GetSystem<PhysicsSystem>();
    return system ? &system->colliders() : nullptr;
}

// Destroyed objects are checked here because their colliders stay in the list until they are
// unregistered.
bool Physics::IsCandidate(const Collider& c, int layerMask) {
    const GameObject& o = c.gameObject();
    return !o.IsDestroyed() && LayerMask::Contains(layerMask, o.layer());
}

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                      QueryTriggers triggers) {
    // With a unit direction, distances along the ray are world units, comparable with maxDistance.
    const Vector3 dir = direction.normalized();
    const auto* colliders = CurrentColliders();
    // Writing the test as !(maxDistance >= 0) rejects NaN as well as negative distances; infinity
    // passes.
    if (!colliders || dir.IsZero() || !Finite(origin) || !(maxDistance >= 0)) return false;
    RaycastHit best;
    float bestDistance = Mathf::Infinity;
    for (Collider* c : *colliders) {
        if (!IsCandidate(*c, layerMask) || (triggers == QueryTriggers::Ignore && c->isTrigger())) continue;
        const auto found = RaycastShape(c->WorldShape(), origin, dir, maxDistance);
        // Only strictly farther hits are dropped here, so equal distances reach the tie-break
        // below.
        if (!found || found->distance > bestDistance) continue;
        // Equal distances go to the older collider, whatever the list order.
        if (found->distance == bestDistance && best.collider && best.collider->sequence() < c->sequence()) continue;
        bestDistance = found->distance;
        best = {c, origin + dir * found->distance, found->normal, found->distance};
    }
    // On a miss the caller's hit keeps its previous contents.
    if (!best.collider) return false;
    hit = best;
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit);
}

}  // namespace engine
