#pragma once
// A model: a small tree of named nodes, some of which carry meshes with one flat colour each,
// read from a glTF 2.0 binary file (.glb). Node names are how code poses a model (a leg swung by
// the walk cycle, a machine's wheel turned while it works), so they are kept as written.
//
// Coordinates are taken as they stand in the file (metres, +y up, the model's front along +z), so
// a model stands on its origin facing the way its object faces. A mesh whose material is named
// "Tint" takes the look's colour instead of its own, so one model serves customers in several
// shirts.
#include <optional>
#include <string>
#include <vector>

#include "desktop/scene/LookColor.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace desktop {

struct ModelVertex {
    float position[3];
    float normal[3];
};

struct ModelMesh {
    int node = -1;  // the node that places it
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
    Rgba color{1, 1, 1, 1};
    bool tinted = false;  // drawn in the look's colour
};

struct ModelNode {
    std::string name;
    int parent = -1;  // index into Model::nodes, parents before children
    engine::Vector3 translation;
    engine::Quaternion rotation;
    engine::Vector3 scale{1, 1, 1};
};

struct Model {
    std::string name;
    std::vector<ModelNode> nodes;
    std::vector<ModelMesh> meshes;
    engine::Vector3 boundsMin, boundsMax;  // of every vertex at rest, in model space

    int FindNode(const std::string& nodeName) const;
};

// Reads a .glb file. On failure returns nothing and sets `error` to a sentence that names the
// file and what is wrong with it (missing, not glTF, a mesh without positions...).
std::optional<Model> LoadModel(const std::string& path, std::string& error);

}  // namespace desktop
