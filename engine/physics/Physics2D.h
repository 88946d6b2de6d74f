#pragma once
// Ray casts in the x/y plane: each collider on the chosen layers counts as its outline seen along
// z (a sphere as a circle, a box as the outline of its rotated corners).
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Physics.h"

namespace engine {

struct RaycastHit2D {
    Collider* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;

    explicit operator bool() const { return collider != nullptr; }
    GameObject* gameObject() const;
    Transform* transform() const;
};

class Physics2D {
public:
    // The nearest outline along the ray within distance; empty when nothing is hit. An outline
    // that contains the origin is hit at distance 0, so a zero direction finds what lies under
    // the origin. Triggers count; objects whose Destroy was called do not.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                int layerMask = Physics::DefaultRaycastLayers);
};

}  // namespace engine
