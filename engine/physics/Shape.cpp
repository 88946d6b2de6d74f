/*
 * Builds world-space spheres and oriented boxes and answers overlap and ray queries on them.
 * Overlaps rejects on enclosing bounds first, then OverlapsWithinBounds picks the test for the two
 * kinds. Rays go to a sphere or slab test in 3D, or to a circle or convex polygon test on the x/y
 * footprint. The tests rely on unit box axes and non-negative sizes, which the two factory
 * functions provide as long as the rotation is a unit quaternion. Nothing is kept between calls.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Keeps the separating-axis test honest when box edges are (nearly) parallel.
constexpr float kParallelSlack = 1e-6f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float Component(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Compares squared lengths to avoid a square root. Radii 1 and 2 overlap at distance 2.9 (8.41 <
// 9) but not at 3.
bool SphereSphere(const Shape& a, const Shape& b) {
    const float r = a.radius + b.radius;
    return (a.center - b.center).sqrMagnitude() < r * r;
}

// Finds the box point nearest the sphere's centre by clamping the centre's offset along each box
// axis to the half-size. A centre inside the box is its own nearest point, up to rounding, so the
// distance is then about zero.
bool SphereBox(const Shape& sphere, const Shape& box) {
    const Vector3 d = sphere.center - box.center;
    Vector3 closest = box.center;
    for (int i = 0; i < 3; ++i) {
        const float h = Component(box.half, i);
        closest += box.axis[i] * Mathf::Clamp(Vector3::Dot(d, box.axis[i]), -h, h);
    }
    return (sphere.center - closest).sqrMagnitude() < sphere.radius * sphere.radius;
}

// Four floats worked on at once; the three axes of a box fill the first three lanes. Each lane
// takes the same steps, in the same order, as one number would.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));

Lanes Splat(float v) { return Lanes{v, v, v, v}; }
// Four floats from memory; the fourth may belong to whatever follows.
Lanes Load(const float* p) {
    Lanes v;
    // Copying bytes avoids the alignment that reading through a Lanes pointer would demand.
    std::memcpy(&v, p, sizeof v);
    return v;
}
// Clears each lane's sign bit.
Lanes Abs(Lanes v) { return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(v) & 0x7fffffff); }
// The lanes (1, 2, 0) and (2, 0, 1) of v: the next axis and the one after it.
Lanes Next(Lanes v) { return __builtin_shufflevector(v, v, 1, 2, 0, 3); }
Lanes AfterNext(Lanes v) { return __builtin_shufflevector(v, v, 2, 0, 1, 3); }
// True when any of the first three lanes is set.
bool AnyOfThree(LaneMask m) { return (m[0] | m[1] | m[2]) != 0; }

// Separating-axis test of two oriented boxes: the three axes of each box and their nine cross
// products. Touching counts as separated. R[i][j] is a's axis i on b's axis j; rows are kept by i
// (lanes j) and columns by j (lanes i).
bool BoxBox(const Shape& a, const Shape& b) {
    // Loading axis[2] reads one float past the array. This guarantees that the float belongs to
    // half, with no padding between, so the read stays inside the Shape.
    static_assert(offsetof(Shape, half) == offsetof(Shape, axis) + sizeof(Shape::axis));
    // Each axis as lanes (x, y, z), and the three axes' x, y and z as lanes by axis.
    const Lanes a0 = Load(&a.axis[0].x), a1 = Load(&a.axis[1].x), a2 = Load(&a.axis[2].x);
    const Lanes b0 = Load(&b.axis[0].x), b1 = Load(&b.axis[1].x), b2 = Load(&b.axis[2].x);
    // Transposes the axes in two shuffles. aXY becomes x0, x1, y0, y1 and aZ holds z0, z1; the
    // next step adds the third axis, so ax is x0, x1, x2. The fourth lane is filler that
    // AnyOfThree ignores.
    const Lanes aXY = __builtin_shufflevector(a0, a1, 0, 4, 1, 5), aZ = __builtin_shufflevector(a0, a1, 2, 6, 2, 6);
    const Lanes ax = __builtin_shufflevector(aXY, a2, 0, 1, 4, 4), ay = __builtin_shufflevector(aXY, a2, 2, 3, 5, 5),
                az = __builtin_shufflevector(aZ, a2, 0, 1, 6, 6);
    const Lanes bXY = __builtin_shufflevector(b0, b1, 0, 4, 1, 5), bZ = __builtin_shufflevector(b0, b1, 2, 6, 2, 6);
    const Lanes bx = __builtin_shufflevector(bXY, b2, 0, 1, 4, 4), by = __builtin_shufflevector(bXY, b2, 2, 3, 5, 5),
                bz = __builtin_shufflevector(bZ, b2, 0, 1, 6, 6);
    const Lanes slack = Splat(kParallelSlack);
    Lanes row[3], absRow[3], absColumn[3];
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        // Lane j is the dot product of a's axis i with b's axis j.
        row[i] = Splat(a.axis[i].x) * bx + Splat(a.axis[i].y) * by + Splat(a.axis[i].z) * bz;
        absRow[i] = Abs(row[i]) + slack;
        // The same products with the roles swapped: lane j is a's axis j on b's axis i. Having
        // both layouts lets each radius below be summed a whole vector at a time.
        const Lanes column = ax * Splat(b.axis[i].x) + ay * Splat(b.axis[i].y) + az * Splat(b.axis[i].z);
        absColumn[i] = Abs(column) + slack;
    }
    const Vector3 d = b.center - a.center;
    // The offset between the centres in a's frame, one lane per axis of a.
    const Lanes t = Splat(d.x) * ax + Splat(d.y) * ay + Splat(d.z) * az;
    const float ah[3] = {a.half.x, a.half.y, a.half.z};
    const float bh[3] = {b.half.x, b.half.y, b.half.z};
    const Lanes aHalf{ah[0], ah[1], ah[2], 0}, bHalf{bh[0], bh[1], bh[2], 0};

    // a's axes.
    const Lanes rb = Splat(bh[0]) * absColumn[0] + Splat(bh[1]) * absColumn[1] + Splat(bh[2]) * absColumn[2];
    // Boxes are apart on an axis when their centre distance reaches the sum of their projected
    // half-sizes. With half-sizes 1 and 0.5 on a shared axis, an offset of 1.6 exceeds 1.5 and
    // separates them.
    if (AnyOfThree(Abs(t) >= aHalf + rb)) return false;
    // b's axes.
    const Lanes ra = Splat(ah[0]) * absRow[0] + Splat(ah[1]) * absRow[1] + Splat(ah[2]) * absRow[2];
    // Turns t into b's frame through the rows already computed, instead of projecting d again.
    const Lanes onB = Splat(t[0]) * row[0] + Splat(t[1]) * row[1] + Splat(t[2]) * row[2];
    if (AnyOfThree(Abs(onB) >= ra + bHalf)) return false;
    // a's axis i crossed with each of b's axes.
    const Lanes bNext = Next(bHalf), bAfterNext = AfterNext(bHalf);
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        // The other two axes of a, in cyclic order: i = 1 gives 2 and 0. A cross product with axis
        // i has no part along axis i itself, so only these two contribute.
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        const Lanes edgeA = Splat(ah[i1]) * absRow[i2] + Splat(ah[i2]) * absRow[i1];
        // Lane j pairs b's two other half-sizes with the opposite entries of the row, the same
        // pattern as edgeA but across lanes.
        const Lanes edgeB = bNext * AfterNext(absRow[i]) + bAfterNext * Next(absRow[i]);
        const Lanes across = Splat(t[i2]) * row[i1] - Splat(t[i1]) * row[i2];
        // The cross products are not normalized; both sides scale by the same length, so the
        // comparison still holds. For parallel edges that length is zero, and the slack keeps the
        // right side above zero for boxes with volume, so rounding noise is not taken for a gap.
        if (AnyOfThree(Abs(across) >= edgeA + edgeB)) return false;
    }
    return true;
}

// Solves t*t + 2*b*t + c = 0, which needs a unit direction. A sphere of radius 1 centred 5 ahead
// gives b = -5, c = 24, disc = 1 and a hit at 4.
std::optional<ShapeHit> RaySphere(const Shape& s, Vector3 origin, Vector3 dir, float maxDistance) {
    const Vector3 m = origin - s.center;
    const float b = Vector3::Dot(m, dir);
    const float c = m.sqrMagnitude() - s.radius * s.radius;
    if (c < 0) return std::nullopt;  // starts inside
    if (b > 0) return std::nullopt;  // points away
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    // The smaller root is the entry point. The clamp stops rounding from giving a slightly
    // negative distance when the origin lies on the surface.
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return std::nullopt;
    return ShapeHit{t, (origin + dir * t - s.center).normalized()};
}

// Slab test in the box's own axes: each axis gives the interval of distances spent between its two
// faces, and the ray hits where all three intervals overlap.
std::optional<ShapeHit> RayBox(const Shape& box, Vector3 origin, Vector3 dir, float maxDistance) {
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    Vector3 normal;
    const Vector3 rel = origin - box.center;
    for (int i = 0; i < 3; ++i) {
        const float h = Component(box.half, i);
        const float o = Vector3::Dot(rel, box.axis[i]);
        const float d = Vector3::Dot(dir, box.axis[i]);
        // Nearly parallel to these faces, so dividing by d is pointless: the ray either stays
        // outside the slab and misses, or the slab sets no limit.
        if (std::fabs(d) < 1e-12f) {
            if (o < -h || o > h) return std::nullopt;
            continue;
        }
        // With h = 1, o = -5 and d = 1 the ray is within the slab from 4 to 6. A negative d yields
        // them in reverse, hence the swap.
        float t1 = (-h - o) / d, t2 = (h - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            // The latest entry decides the face that is hit, and its normal points back against
            // the ray. On a tie the earlier axis keeps the normal.
            normal = box.axis[i] * (d > 0 ? -1.0f : 1.0f);
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    if (tmin < 0 || tmin > maxDistance) return std::nullopt;  // inside, behind or too far
    return ShapeHit{tmin, normal};
}

// Positive when going from o through a to b turns left, zero when the three are in line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex hull, counter-clockwise, without collinear points (monotone chain).
int Hull(std::array<Vector2, 8> points, std::array<Vector2, 16>& hull) {
    // The chain needs points ordered by x, then y. The array was passed by value, so the caller's
    // order is untouched.
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    int k = 0;
    // The lower side, left to right. Popping on zero as well as on right turns also drops repeated
    // corners, which a box seen face-on produces in pairs.
    for (int i = 0; i < 8; ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The upper side, right to left. The bound `lower` keeps the pops from eating into the
    // finished lower side. At most 8 + 7 points are written, so 16 slots suffice.
    for (int i = 6, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    return k - 1;  // the last point repeats the first
}

std::optional<ShapeHit2D> RayCircle(Vector2 center, float radius, Vector2 origin, Vector2 dir, float maxDistance) {
    const Vector2 m = origin - center;
    const float c = m.sqrMagnitude() - radius * radius;
    // Containment, rim included, is tested before the zero direction so that a zero direction can
    // still find this circle. The normal is then zero too.
    if (c <= 0) return ShapeHit2D{0, -dir};
    if (dir.IsZero()) return std::nullopt;
    const float b = Vector2::Dot(m, dir);
    if (b > 0) return std::nullopt;
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return std::nullopt;
    return ShapeHit2D{t, (origin + dir * t - center).normalized()};
}

// Clips the ray against every edge's half-plane (Cyrus-Beck); the origin may lie inside.
std::optional<ShapeHit2D> RayPolygon(const std::array<Vector2, 16>& poly, int count, Vector2 origin, Vector2 dir,
                                     float maxDistance) {
    // Starting from 0 to maxDistance builds the range limit into the clipping. If no edge raises
    // tEnter, the origin is inside and the hit stays at 0 with the normal facing back along the
    // ray.
    float tEnter = 0, tExit = maxDistance;
    Vector2 normal = -dir;
    for (int i = 0; i < count; ++i) {
        const Vector2 p = poly[i];
        const Vector2 e = poly[(i + 1) % count] - p;
        const Vector2 n{e.y, -e.x};  // outward for a counter-clockwise polygon
        // A negative num puts the origin outside this edge, and a negative den means the ray heads
        // inward across it.
        const float num = Vector2::Dot(n, p - origin);
        const float den = Vector2::Dot(n, dir);
        // The ray runs along the edge, or the direction is zero. A zero direction lands here for
        // every edge, so only an origin outside none of them gets a hit.
        if (den == 0) {
            if (num < 0) return std::nullopt;
            continue;
        }
        const float t = num / den;
        if (den < 0) {
            if (t > tEnter) {
                tEnter = t;
                normal = n.normalized();
            }
        } else {
            tExit = std::min(tExit, t);
        }
        if (tEnter > tExit) return std::nullopt;
    }
    return ShapeHit2D{tEnter, normal};
}

}  // namespace

Shape Shape::Box(Vector3 center, Quaternion rotation, Vector3 half) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    // The columns of the rotation matrix: the same as rotating each unit axis, at a third the cost.
    const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    // A quarter turn about z has z*z = w*w = 0.5, which gives axis[0] = (0, 1, 0) and axis[1] =
    // (-1, 0, 0).
    s.axis[0] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)};
    s.axis[1] = {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)};
    s.axis[2] = {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
    // A box is symmetric about its centre, so a negative half-size means the same box; the clamps
    // and radius sums need it positive.
    s.half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    return s;
}

Shape Shape::Sphere(Vector3 center, float radius) {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

Bounds Shape::bounds() const {
    if (kind == Kind::Sphere) return {center, {radius, radius, radius}};
    // Summed axis by axis, in that order.
    const Vector3 e{std::fabs(axis[0].x) * half.x + std::fabs(axis[1].x) * half.y + std::fabs(axis[2].x) * half.z,
                    std::fabs(axis[0].y) * half.x + std::fabs(axis[1].y) * half.y + std::fabs(axis[2].y) * half.z,
                    std::fabs(axis[0].z) * half.x + std::fabs(axis[1].z) * half.y + std::fabs(axis[2].z) * half.z};
    return {center, e};
}

bool Shape::IsFinite() const {
    return Finite(center) && Finite(half) && std::isfinite(radius) && Finite(axis[0]) && Finite(axis[1]) &&
           Finite(axis[2]);
}

bool Overlaps(const Shape& a, const Shape& b) {
    return a.bounds().Intersects(b.bounds()) && OverlapsWithinBounds(a, b);
}

bool OverlapsWithinBounds(const Shape& a, const Shape& b) {
    const bool aSphere = a.kind == Shape::Kind::Sphere, bSphere = b.kind == Shape::Kind::Sphere;
    if (aSphere && bSphere) return SphereSphere(a, b);
    if (aSphere) return SphereBox(a, b);
    // SphereBox takes the sphere first; swapping is harmless because overlap is symmetric.
    if (bSphere) return SphereBox(b, a);
    return BoxBox(a, b);
}

bool ClearlyOverlapping(const Shape& shape, const Shape& box) {
    if (box.kind != Shape::Kind::Box) return false;
    const auto largest = [](Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); };
    const bool sphere = shape.kind == Shape::Kind::Sphere;
    const float size = sphere ? shape.radius : largest(shape.half);
    // Float rounding grows with magnitude, so the margin follows the largest coordinate or size:
    // 99 gives 0.01. The added 1 keeps it from vanishing near the origin.
    const float margin = 1e-4f * (1 + std::max({largest(shape.center), size, largest(box.center), largest(box.half)}));
    // The point of the shrunk box nearest the shape's centre.
    const Vector3 d = shape.center - box.center;
    const float boxHalf[3] = {box.half.x, box.half.y, box.half.z};
    Vector3 p = box.center;
    for (int i = 0; i < 3; ++i) {
        const float reach = boxHalf[i] - margin;
        // A box too thin to shrink gets no quick yes. The negated test also turns away NaN.
        if (!(reach > 0)) return false;
        p += box.axis[i] * std::clamp(Vector3::Dot(d, box.axis[i]), -reach, reach);
    }
    const Vector3 off = p - shape.center;
    if (sphere) {
        const float inner = shape.radius - margin;
        // Without the sign check, a radius smaller than the margin would square to a positive
        // number and could pass.
        return inner > 0 && off.sqrMagnitude() < inner * inner;
    }
    const float half[3] = {shape.half.x, shape.half.y, shape.half.z};
    for (int i = 0; i < 3; ++i) {
        // For a box, p must lie within all three shrunk half-sizes. A half-size below the margin
        // makes the right side negative and fails.
        if (!(std::fabs(Vector3::Dot(off, shape.axis[i])) <= half[i] - margin)) return false;
    }
    return true;
}

std::optional<ShapeHit> RaycastShape(const Shape& shape, Vector3 origin, Vector3 direction, float maxDistance) {
    if (direction.IsZero()) return std::nullopt;
    return shape.kind == Shape::Kind::Sphere ? RaySphere(shape, origin, direction, maxDistance)
                                             : RayBox(shape, origin, direction, maxDistance);
}

std::optional<ShapeHit2D> RaycastFootprint(const Shape& shape, Vector2 origin, Vector2 direction, float maxDistance) {
    if (shape.kind == Shape::Kind::Sphere)
        return RayCircle({shape.center.x, shape.center.y}, shape.radius, origin, direction, maxDistance);
    std::array<Vector2, 8> corners;
    // The three low bits of k choose the side on each axis: k = 5 is plus, minus, plus.
    for (int k = 0; k < 8; ++k) {
        Vector3 c = shape.center;
        c += shape.axis[0] * ((k & 1) ? shape.half.x : -shape.half.x);
        c += shape.axis[1] * ((k & 2) ? shape.half.y : -shape.half.y);
        c += shape.axis[2] * ((k & 4) ? shape.half.z : -shape.half.z);
        corners[k] = {c.x, c.y};
    }
    std::array<Vector2, 16> hull;
    const int count = Hull(corners, hull);
    if (count < 3) return std::nullopt;  // no area seen along z
    return RayPolygon(hull, count, origin, direction, maxDistance);
}

}  // namespace engine
