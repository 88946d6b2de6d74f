/*
 * Casts a ray in the x/y plane against collider footprints, sharing the collider list and
 * candidate filter with the 3D casts. The nearest hit is returned by value, and an empty result
 * means a miss.
 */
#include "engine/physics/Physics2D.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace engine {

GameObject* RaycastHit2D::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    const Vector2 dir = direction.normalized();
    const auto* colliders = Physics::CurrentColliders();
    RaycastHit2D best;
    // Unlike the 3D cast, a zero direction is let through, as it serves as a point query at the
    // origin.
    if (!colliders || !std::isfinite(origin.x) || !std::isfinite(origin.y) || !(distance >= 0)) return best;
    float bestDistance = Mathf::Infinity;
    for (Collider* c : *colliders) {
        if (!Physics::IsCandidate(*c, layerMask)) continue;
        const auto found = RaycastFootprint(c->WorldShape(), origin, dir, distance);
        if (!found || found->distance > bestDistance) continue;
        // Outlines containing the origin all tie at distance 0, so the lowest sequence wins: of 4
        // and 9, 4 is kept.
        if (found->distance == bestDistance && best.collider && best.collider->sequence() < c->sequence()) continue;
        bestDistance = found->distance;
        best = {c, origin + dir * found->distance, found->normal, found->distance};
    }
    return best;
}

}  // namespace engine
