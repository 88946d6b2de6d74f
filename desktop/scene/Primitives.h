#pragma once
// The primitive meshes looks are drawn with, built once on the CPU. Each fits the unit cube
// (-0.5..0.5 on every axis) and is wound counter-clockwise around its outward normals; the draw
// list scales and places it. "plane" is the x/z square at height 0 facing up, "quad" the x/y
// square facing -z, and the blob a disc for shadows on the ground.
#include <cstdint>
#include <string_view>
#include <vector>

namespace desktop {

enum class MeshKind : uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Quad, Blob };
inline constexpr int kMeshKinds = 7;

// The kind a look's mesh name asks for; Box for names we do not know (`known` tells).
MeshKind MeshKindFromName(std::string_view name, bool* known = nullptr);
// Meshes that stand on their object's origin (the base of the mesh is at local height 0).
bool StandsOnOrigin(MeshKind kind);

struct MeshVertex {
    float position[3];
    float normal[3];
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

MeshData BuildMesh(MeshKind kind);

}  // namespace desktop
