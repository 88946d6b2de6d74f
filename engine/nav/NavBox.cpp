/*
 * Turns a posed box into the shapes the navmesh input needs. Of() fixes the eight world corners in
 * bit order, and the other two methods work from those alone: AppendTopFace() relies on the order
 * for its indices, while Volume() flattens the corners and takes their hull.
 */
#include "engine/nav/NavBox.h"

#include <algorithm>
#include <cstddef>

#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Twice the signed area of triangle o, a, b in xz: 1 for (0,0), (1,0), (1,1). Zero or less means
// no left turn.
float Cross2(const Vector3& o, const Vector3& a, const Vector3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Andrew's monotone chain over the xz plane; collinear and repeated points are dropped.
std::vector<Vector3> ConvexHull(std::vector<Vector3> points) {
    std::sort(points.begin(), points.end(),
              [](const Vector3& a, const Vector3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    if (points.size() < 3) return points;
    std::vector<Vector3> hull(points.size() * 2);
    std::size_t k = 0;
    for (const Vector3& p : points) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The second chain walks back from the last point but one; `lower` keeps it from popping the
    // first chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The walk back ends on the starting point, which is already hull[0].
    hull.resize(k - 1);
    return hull;
}

}  // namespace

NavBox NavBox::Of(const Transform& transform, Vector3 size) {
    NavBox box;
    const Vector3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Index 5 is binary 101, so +x, -y, +z.
        const Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        box.corners[i] = transform.TransformPoint(local);
    }
    return box;
}

void NavBox::AppendTopFace(std::vector<Vector3>& triangles) const {
    // Top corners: 2 (-x,-z), 3 (+x,-z), 6 (-x,+z), 7 (+x,+z).
    triangles.insert(triangles.end(), {corners[2], corners[6], corners[7], corners[2], corners[7], corners[3]});
}

NavObstacleVolume NavBox::Volume() const {
    NavObstacleVolume volume;
    volume.bottom = volume.top = corners[0].y;
    std::vector<Vector3> flat;
    for (const Vector3& c : corners) {
        volume.bottom = std::min(volume.bottom, c.y);
        volume.top = std::max(volume.top, c.y);
        flat.push_back({c.x, 0.0f, c.z});
    }
    volume.footprint = ConvexHull(std::move(flat));
    return volume;
}

}  // namespace engine
