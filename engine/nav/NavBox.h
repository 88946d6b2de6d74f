#pragma once
// The box a navmesh surface or obstacle stands for: `size` centred on the object's origin, posed
// by its transform (position, rotation and scale through the parent chain).
#include <array>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshInput.h"

namespace engine {

class Transform;

struct NavBox {
    // Corners in world space; index bits: 1 = +x, 2 = +y, 4 = +z.
    std::array<Vector3, 8> corners;

    static NavBox Of(const Transform& transform, Vector3 size);
    // The local +y face as two triangles.
    void AppendTopFace(std::vector<Vector3>& triangles) const;
    // The convex outline of the box seen from above, with its vertical extent.
    NavObstacleVolume Volume() const;
};

}  // namespace engine
