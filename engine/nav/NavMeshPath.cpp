/*
 * Sums the straight segments between a path's corners.
 */
#include "engine/nav/NavMeshPath.h"

#include <cstddef>

namespace engine {

float NavMeshPath::Length() const {
    float length = 0.0f;
    // Starting at 1 leaves empty or one-corner paths at 0.
    for (std::size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace engine
