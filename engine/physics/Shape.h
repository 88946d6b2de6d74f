#pragma once
// The geometry behind colliders: a world-space oriented box or sphere, its enclosing bounds,
// overlap tests between shapes, and ray tests in 3D and against the shape's x/y footprint.
// Internal to the physics module.
#include <optional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Bounds.h"

namespace engine {

struct Shape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 axis[3] = {Vector3::right, Vector3::up, Vector3::forward};  // box axes, unit length
    Vector3 half;                                                       // box half-size along its axes
    float radius = 0.f;                                                 // sphere radius

    static Shape Box(Vector3 center, Quaternion rotation, Vector3 half);
    static Shape Sphere(Vector3 center, float radius);

    Bounds bounds() const;
    // False when any number is not finite; such shapes take part in nothing.
    bool IsFinite() const;
};

// True when the shapes share interior; shapes that only touch do not overlap.
bool Overlaps(const Shape& a, const Shape& b);
// The same for shapes whose bounds are known to intersect (the broadphase found them so).
bool OverlapsWithinBounds(const Shape& a, const Shape& b);
// True when the point of `box` (an oriented box, shrunk by a margin) nearest to the centre of
// `shape` lies inside `shape` by that margin too, one far wider than rounding can blur: the
// shapes then share interior, as OverlapsWithinBounds would answer. A cheap yes for a shape
// sitting in or on a volume; false says nothing.
bool ClearlyOverlapping(const Shape& shape, const Shape& box);

struct ShapeHit {
    float distance = 0;
    Vector3 normal;
};
// The first point where a ray with a unit direction enters the shape within maxDistance. A shape
// that contains the origin is not hit: a ray cast from inside a volume sees what lies beyond it.
std::optional<ShapeHit> RaycastShape(const Shape& shape, Vector3 origin, Vector3 direction, float maxDistance);

struct ShapeHit2D {
    float distance = 0;
    Vector2 normal;
};
// The same against the shape's outline seen along z (its x/y footprint). Here a footprint that
// contains the origin is hit at distance 0, and a zero direction finds only such footprints.
std::optional<ShapeHit2D> RaycastFootprint(const Shape& shape, Vector2 origin, Vector2 direction, float maxDistance);

}  // namespace engine
