#pragma once
// A path over the navmesh as the corners of its straight line segments.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshPathStatus {
    Complete,  // reaches the requested end
    Partial,   // the end is not reachable; the path ends as close to it as the mesh allows
    Invalid,   // no mesh near the start or the end
};

struct NavMeshPath {
    std::vector<Vector3> corners;  // start first, end last
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    float Length() const;
};

}  // namespace engine
