#pragma once
// Ray casts in 3D against the colliders enabled on active objects of the current world.
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    GameObject* gameObject() const;
    Transform* transform() const;
};

enum class QueryTriggers { Collide, Ignore };

class Physics {
public:
    // Every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~(1 << LayerMask::IgnoreRaycast);
    static constexpr int AllLayers = ~0;

    // The nearest collider on the mask's layers that the ray enters within maxDistance. The
    // direction need not be unit length. Colliders that contain the origin are not hit. Triggers
    // are hit unless told otherwise. Objects whose Destroy was called are not hit.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);

    // For the ray casts: the current world's enabled colliders (null without a world or any
    // collider), and whether one is on the mask and not doomed.
    static const std::vector<Collider*>* CurrentColliders();
    static bool IsCandidate(const Collider& collider, int layerMask);
};

}  // namespace engine
