#pragma once
// What a navmesh is built from: walkable triangles and the volumes obstacles carve out of them.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct NavObstacleVolume {
    std::vector<Vector3> footprint;  // convex outline in the xz plane (y unused)
    float bottom = 0.0f;
    float top = 0.0f;
};

struct NavMeshInput {
    std::vector<Vector3> walkable;  // three points per triangle
    std::vector<NavObstacleVolume> obstacles;

    bool empty() const { return walkable.empty(); }
    bool operator==(const NavMeshInput& other) const;
};

}  // namespace engine
