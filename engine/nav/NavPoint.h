#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine {

// A point on the mesh and the polygon it lies on.
struct NavPoint {
    std::uint32_t polygon = 0;
    Vector3 position;
};

}  // namespace engine
