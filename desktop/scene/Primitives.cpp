/*
 * Builds the vertices and triangle indices of the primitive meshes. BuildMesh picks a builder by
 * kind: Face lays down the flat squares of the box, plane and quad, Lathe turns a profile into the
 * sphere, capsule and cylinder, and the blob is a triangle fan. Face and Lathe append to the mesh
 * they are given, numbering from the vertices already there. Indices have 16 bits, ample for the
 * largest mesh here, the sphere with 15 × 25 = 375 vertices.
 */
#include "desktop/scene/Primitives.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace desktop {

namespace {

using engine::Vector3;

constexpr int kSegments = 24;
constexpr int kSphereRings = 14;
constexpr int kCapRings = 6;

void Push(MeshData& mesh, Vector3 p, Vector3 n) { mesh.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}}); }

// A square face with normal n, spanned by u and v (u × v = n), its centre at `center`.
void Face(MeshData& mesh, Vector3 center, Vector3 n, Vector3 u, Vector3 v) {
    const auto base = static_cast<uint16_t>(mesh.vertices.size());
    Push(mesh, center - u * 0.5f - v * 0.5f, n);
    Push(mesh, center + u * 0.5f - v * 0.5f, n);
    Push(mesh, center + u * 0.5f + v * 0.5f, n);
    Push(mesh, center - u * 0.5f + v * 0.5f, n);
    // The corners go round along u, then v, so both triangles turn counter-clockwise about u × v.
    // Swapping u and v in a call would turn the face inside out.
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<uint16_t>(base + i));
}

// A point of a surface of revolution's profile: radius, height and the normal's (radial, up) parts.
struct ProfilePoint {
    float radius, y, normalRadial, normalUp;
};

// Turns a profile, listed from the top down, about the y axis. Consecutive points at the same
// place start a new band with new normals (a hard edge) instead of a sliver.
void Lathe(MeshData& mesh, const std::vector<ProfilePoint>& profile) {
    const auto base = static_cast<uint16_t>(mesh.vertices.size());
    for (const ProfilePoint& p : profile) {
        // Runs to kSegments inclusive: the seam's vertices are doubled, so j + 1 never has to wrap
        // back to 0.
        for (int j = 0; j <= kSegments; ++j) {
            const float phi = 2 * engine::Mathf::PI * static_cast<float>(j) / kSegments;
            const float c = std::cos(phi), s = std::sin(phi);
            // Normalizing lets a profile give normals of any length, as the capsule's does.
            const Vector3 normal = Vector3{p.normalRadial * c, p.normalUp, p.normalRadial * s}.normalized();
            Push(mesh, {p.radius * c, p.y, p.radius * s}, normal);
        }
    }
    const int ring = kSegments + 1;
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        // The comparison is exact, so a doubled point must repeat the same values.
        if (profile[i].radius == profile[i + 1].radius && profile[i].y == profile[i + 1].y) continue;
        for (int j = 0; j < kSegments; ++j) {
            const auto a = static_cast<uint16_t>(base + i * ring + j);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + ring);
            const auto d = static_cast<uint16_t>(c + 1);
            // a and b lie on the upper ring, c and d below them. This order faces outward only
            // because the profile runs downward; listed from the bottom up, the surface would be
            // inside out.
            for (uint16_t index : {a, b, d, a, d, c}) mesh.indices.push_back(index);
        }
    }
}

// Each face brings its own four vertices, 24 in all, because a corner needs three different
// normals.
MeshData Box() {
    MeshData mesh;
    const Vector3 x = Vector3::right, y = Vector3::up, z = Vector3::forward;
    Face(mesh, x * 0.5f, x, y, z);
    Face(mesh, -x * 0.5f, -x, z, y);
    Face(mesh, y * 0.5f, y, z, x);
    Face(mesh, -y * 0.5f, -y, x, z);
    Face(mesh, z * 0.5f, z, x, y);
    Face(mesh, -z * 0.5f, -z, y, x);
    return mesh;
}

MeshData Sphere() {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= kSphereRings; ++i) {
        const float theta = engine::Mathf::PI * static_cast<float>(i) / kSphereRings;
        // theta runs from 0 at the top pole to π at the bottom; on a sphere the normal is the
        // point's own direction.
        profile.push_back({0.5f * std::sin(theta), 0.5f * std::cos(theta), std::sin(theta), std::cos(theta)});
    }
    MeshData mesh;
    Lathe(mesh, profile);
    return mesh;
}

// Half-spheres squashed to a quarter of the height at each end, joined by a straight middle.
MeshData Capsule() {
    constexpr float kRadius = 0.5f, kCapHeight = 0.25f;
    std::vector<ProfilePoint> profile;
    // Adds the point a radians from a pole; sign picks the upper or lower end. The upper height
    // falls from 0.5 at a = 0 to 0.25 at π/2, where the straight side begins.
    auto cap = [&](float a, float sign) {
        const float s = std::sin(a), c = std::cos(a);
        // An ellipse's normal: the gradient, divided by the squared radii.
        profile.push_back({kRadius * s, sign * (kCapHeight + kCapHeight * c), s / kRadius, sign * c / kCapHeight});
    };
    for (int i = 0; i <= kCapRings; ++i) cap(0.5f * engine::Mathf::PI * static_cast<float>(i) / kCapRings, 1);
    // Counts back from rim to pole so the profile keeps running downward; the band between the two
    // rims is the straight middle.
    for (int i = kCapRings; i >= 0; --i) cap(0.5f * engine::Mathf::PI * static_cast<float>(i) / kCapRings, -1);
    MeshData mesh;
    Lathe(mesh, profile);
    return mesh;
}

MeshData Cylinder() {
    MeshData mesh;
    // Three bands: lid, side and base. Each rim point is doubled with a second normal, and Lathe
    // leaves the pair unjoined.
    Lathe(mesh, {{0, 0.5f, 0, 1},
                 {0.5f, 0.5f, 0, 1},
                 {0.5f, 0.5f, 1, 0},
                 {0.5f, -0.5f, 1, 0},
                 {0.5f, -0.5f, 0, -1},
                 {0, -0.5f, 0, -1}});
    return mesh;
}

MeshData Disc() {
    MeshData mesh;
    Push(mesh, Vector3::zero, Vector3::up);
    for (int j = 0; j <= kSegments; ++j) {
        const float phi = 2 * engine::Mathf::PI * static_cast<float>(j) / kSegments;
        Push(mesh, {0.5f * std::cos(phi), 0, 0.5f * std::sin(phi)}, Vector3::up);
    }
    for (int j = 1; j <= kSegments; ++j) {
        // Vertex 0 is the centre. Angles grow from +x toward +z, so j + 1 must come before j for
        // the triangle to face up.
        for (int index : {0, j + 1, j}) mesh.indices.push_back(static_cast<uint16_t>(index));
    }
    return mesh;
}

}  // namespace

MeshKind MeshKindFromName(std::string_view name, bool* known) {
    struct Named {
        std::string_view name;
        MeshKind kind;
    };
    static constexpr Named kNames[] = {{"box", MeshKind::Box},         {"sphere", MeshKind::Sphere},
                                       {"capsule", MeshKind::Capsule}, {"cylinder", MeshKind::Cylinder},
                                       {"plane", MeshKind::Plane},     {"quad", MeshKind::Quad}};
    for (const Named& n : kNames) {
        // Names match exactly, case included. The blob has no entry, so no name leads to it.
        if (n.name != name) continue;
        if (known) *known = true;
        return n.kind;
    }
    if (known) *known = false;
    return MeshKind::Box;
}

// Only classifies the kind: the vertices are built centred, and these four reach down to -0.5.
bool StandsOnOrigin(MeshKind kind) {
    return kind == MeshKind::Box || kind == MeshKind::Sphere || kind == MeshKind::Capsule || kind == MeshKind::Cylinder;
}

MeshData BuildMesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return Box();
        case MeshKind::Sphere:
            return Sphere();
        case MeshKind::Capsule:
            return Capsule();
        case MeshKind::Cylinder:
            return Cylinder();
        case MeshKind::Plane: {
            MeshData mesh;
            Face(mesh, Vector3::zero, Vector3::up, Vector3::forward, Vector3::right);
            return mesh;
        }
        case MeshKind::Quad: {
            MeshData mesh;
            Face(mesh, Vector3::zero, Vector3::back, Vector3::up, Vector3::right);
            return mesh;
        }
        case MeshKind::Blob:
            return Disc();
    }
    // Reached only for a value outside the enum, since each kind returns above.
    return Box();
}

}  // namespace desktop
