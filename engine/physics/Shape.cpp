#include "engine/physics/Shape.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Keeps the separating-axis test honest when box edges are (nearly) parallel.
constexpr float kParallelSlack = 1e-6f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float Component(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

bool SphereSphere(const Shape& a, const Shape& b) {
    const float r = a.radius + b.radius;
    return (a.center - b.center).sqrMagnitude() < r * r;
}

bool SphereBox(const Shape& sphere, const Shape& box) {
    const Vector3 d = sphere.center - box.center;
    Vector3 closest = box.center;
    for (int i = 0; i < 3; ++i) {
        const float h = Component(box.half, i);
        closest += box.axis[i] * Mathf::Clamp(Vector3::Dot(d, box.axis[i]), -h, h);
    }
    return (sphere.center - closest).sqrMagnitude() < sphere.radius * sphere.radius;
}

// Separating-axis test of two oriented boxes: the three axes of each box and their nine cross
// products. Touching counts as separated.
bool BoxBox(const Shape& a, const Shape& b) {
    float R[3][3], AbsR[3][3];
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
#pragma GCC unroll 3
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kParallelSlack;
        }
    }
    const Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
    const float ah[3] = {a.half.x, a.half.y, a.half.z};
    const float bh[3] = {b.half.x, b.half.y, b.half.z};

#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        const float rb = bh[0] * AbsR[i][0] + bh[1] * AbsR[i][1] + bh[2] * AbsR[i][2];
        if (std::fabs(t[i]) >= ah[i] + rb) return false;
    }
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
        const float ra = ah[0] * AbsR[0][j] + ah[1] * AbsR[1][j] + ah[2] * AbsR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >= ra + bh[j]) return false;
    }
#pragma GCC unroll 3
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
#pragma GCC unroll 3
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ah[i1] * AbsR[i2][j] + ah[i2] * AbsR[i1][j];
            const float rb = bh[j1] * AbsR[i][j2] + bh[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) >= ra + rb) return false;
        }
    }
    return true;
}

std::optional<ShapeHit> RaySphere(const Shape& s, Vector3 origin, Vector3 dir, float maxDistance) {
    const Vector3 m = origin - s.center;
    const float b = Vector3::Dot(m, dir);
    const float c = m.sqrMagnitude() - s.radius * s.radius;
    if (c < 0) return std::nullopt;  // starts inside
    if (b > 0) return std::nullopt;  // points away
    const float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return std::nullopt;
    return ShapeHit{t, (origin + dir * t - s.center).normalized()};
}

std::optional<ShapeHit> RayBox(const Shape& box, Vector3 origin, Vector3 dir, float maxDistance) {
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    Vector3 normal;
    const Vector3 rel = origin - box.center;
    for (int i = 0; i < 3; ++i) {
        const float h = Component(box.half, i);
        const float o = Vector3::Dot(rel, box.axis[i]);
        const float d = Vector3::Dot(dir, box.axis[i]);
        if (std::fabs(d) < 1e-12f) {
            if (o < -h || o > h) return std::nullopt;
            continue;
        }
        float t1 = (-h - o) / d, t2 = (h - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            normal = box.axis[i] * (d > 0 ? -1.0f : 1.0f);
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    if (tmin < 0 || tmin > maxDistance) return std::nullopt;  // inside, behind or too far
    return ShapeHit{tmin, normal};
}

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Convex hull, counter-clockwise, without collinear points (monotone chain).
int Hull(std::array<Vector2, 8> points, std::array<Vector2, 16>& hull) {
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (int i = 6, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    return k - 1;  // the last point repeats the first
}

std::optional<ShapeHit2D> RayCircle(Vector2 center, float radius, Vector2 origin, Vector2 dir, float maxDistance) {
    const Vector2 m = origin - center;
    const float c = m.sqrMagnitude() - radius * radius;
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
    float tEnter = 0, tExit = maxDistance;
    Vector2 normal = -dir;
    for (int i = 0; i < count; ++i) {
        const Vector2 p = poly[i];
        const Vector2 e = poly[(i + 1) % count] - p;
        const Vector2 n{e.y, -e.x};  // outward for a counter-clockwise polygon
        const float num = Vector2::Dot(n, p - origin);
        const float den = Vector2::Dot(n, dir);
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
    s.axis[0] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)};
    s.axis[1] = {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)};
    s.axis[2] = {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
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
    if (bSphere) return SphereBox(b, a);
    return BoxBox(a, b);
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
