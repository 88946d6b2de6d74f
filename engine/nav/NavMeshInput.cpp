/*
 * Decides whether two navmesh inputs are equal, element by element and in list order, so the same
 * triangles or obstacles gathered in another order count as different. Sizes are compared before
 * elements, which keeps the indexed loops inside both lists.
 */
#include "engine/nav/NavMeshInput.h"

#include <cstddef>

namespace engine {
namespace {

// Bit-exact: the system compares inputs to skip rebuilding an identical mesh.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool Same(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i])) return false;
    return true;
}

}  // namespace

bool NavMeshInput::operator==(const NavMeshInput& other) const {
    if (!Same(walkable, other.walkable) || obstacles.size() != other.obstacles.size()) return false;
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const NavObstacleVolume& a = obstacles[i];
        const NavObstacleVolume& b = other.obstacles[i];
        // The footprint comparison includes y, so outlines that differ just in that height compare
        // unequal.
        if (a.bottom != b.bottom || a.top != b.top || !Same(a.footprint, b.footprint)) return false;
    }
    return true;
}

}  // namespace engine
