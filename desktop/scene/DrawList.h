#pragma once
// One frame's draw lists, built from the world without any graphics calls (so it can be measured
// and tested on its own): every active object with a look becomes an instance of its primitive
// mesh, scaled by the look's size and placed by the object's world transform and any pose its
// animation controller asks for. Instances are grouped by mesh so the renderer draws each group
// in one instanced call.
//
// Placement: box, sphere, capsule and cylinder stand on the object's origin (their base at local
// height 0, as characters and machines stand on the ground); "plane" lies flat at the origin,
// sized by the look's x and z, and is lifted by a hair that grows as the plane gets smaller, so a
// coin pad on the ground plane shows instead of flickering; "quad" is centred on the origin and
// faces -z. Opaque instances and translucent ones (alpha below 1) are kept apart; objects under a
// user-interface canvas are left to the widget painter. Meshes that stand on something cast a
// round blob shadow on the ground (height 0), fainter the higher they float.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "desktop/scene/LookColor.h"
#include "desktop/scene/Matrix4.h"
#include "desktop/scene/Primitives.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace desktop {

// What the renderer uploads per instance: the model matrix, the normal matrix (row-major 3×3)
// and the colour.
struct Instance {
    Matrix4 model;
    std::array<float, 9> normal;
    Rgba color;
};

struct WorldLabel {
    engine::Vector3 position;  // world point just above the look
    const std::string* text;   // the look's label; valid until the world steps again
};

struct DrawList {
    std::array<std::vector<Instance>, kMeshKinds> opaque;
    std::array<std::vector<Instance>, kMeshKinds> translucent;
    std::vector<Instance> blobs;  // drawn with the Blob mesh
    std::vector<WorldLabel> labels;

    void Clear();
    size_t InstanceCount() const;
};

class DrawListBuilder {
public:
    // Fills `out` (cleared first) from the world's current state; `seconds` drives walk cycles.
    void Build(const engine::World& world, float seconds, DrawList& out);

private:
    void Visit(const engine::GameObject& object, const Matrix4& parent, DrawList& out);
    void AddLook(const engine::GameObject& object, const Matrix4& world, DrawList& out);

    float seconds_ = 0;
    std::set<std::string> warnedMeshes_;
    std::set<std::string> warnedColors_;
};

}  // namespace desktop
