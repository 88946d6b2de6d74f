/*
 * Loads a glTF binary into a Model in two passes: the node tree is flattened into an array, then
 * the triangle primitives of the nodes reached are copied out as meshes that point into that
 * array. modelIndexOf links the passes by turning a glTF node number into a model index. The two
 * Read helpers check an accessor before copying from it and hand back a short reason, which
 * LoadModel wraps in a sentence with the file and node. A refusal ends the load with no model at
 * all. The bounds are not computed here; ModelLibrary::Find fills them in.
 */
#include "desktop/model/Model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace desktop {

namespace {

// Reads accessor `index` as `components` floats per element into `out`.
bool ReadFloats(const tinygltf::Model& gltf, int index, int components, std::vector<float>& out, std::string& why) {
    // The comma operator sets the reason and still returns false, a form both Read helpers use for
    // their refusals.
    if (index < 0 || static_cast<size_t>(index) >= gltf.accessors.size()) return why = "accessor out of range", false;
    const tinygltf::Accessor& accessor = gltf.accessors[static_cast<size_t>(index)];
    if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type)) != components)
        return why = "vertex data is not plain floats", false;
    if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= gltf.bufferViews.size())
        return why = "accessor without data", false;
    const tinygltf::BufferView& view = gltf.bufferViews[static_cast<size_t>(accessor.bufferView)];
    const tinygltf::Buffer& buffer = gltf.buffers[static_cast<size_t>(view.buffer)];
    // A byteStride of 0 means tightly packed elements, so the step is the element's own size: 12
    // bytes for three floats.
    const size_t stride = view.byteStride ? view.byteStride : components * sizeof(float);
    const size_t start = view.byteOffset + accessor.byteOffset;
    // The last element needs only its own bytes, not a whole stride: three 12-byte elements at
    // stride 24 end at start + 48 + 12. The count test comes first because count - 1 would wrap
    // around for an empty accessor.
    if (accessor.count > 0 && start + stride * (accessor.count - 1) + components * sizeof(float) > buffer.data.size())
        return why = "accessor runs past its buffer", false;
    out.resize(accessor.count * static_cast<size_t>(components));
    for (size_t i = 0; i < accessor.count; ++i)
        std::memcpy(&out[i * static_cast<size_t>(components)], buffer.data.data() + start + i * stride,
                    components * sizeof(float));
    return true;
}

// Widens 1-, 2- or 4-byte indices to 32 bits and holds each one against vertexCount, the number of
// vertices of this same primitive.
bool ReadIndices(const tinygltf::Model& gltf, int index, size_t vertexCount, std::vector<uint32_t>& out,
                 std::string& why) {
    // A primitive without indices uses its vertices in order, so 0, 1, 2... is written out and
    // later code can count on an index list.
    if (index < 0) {
        out.resize(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i) out[i] = static_cast<uint32_t>(i);
        return true;
    }
    if (static_cast<size_t>(index) >= gltf.accessors.size()) return why = "index accessor out of range", false;
    const tinygltf::Accessor& accessor = gltf.accessors[static_cast<size_t>(index)];
    if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= gltf.bufferViews.size())
        return why = "indices without data", false;
    const tinygltf::BufferView& view = gltf.bufferViews[static_cast<size_t>(accessor.bufferView)];
    const tinygltf::Buffer& buffer = gltf.buffers[static_cast<size_t>(view.buffer)];
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
    if (size != 1 && size != 2 && size != 4) return why = "indices of an unknown type", false;
    const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(size);
    const size_t start = view.byteOffset + accessor.byteOffset;
    if (accessor.count > 0 && start + stride * (accessor.count - 1) + static_cast<size_t>(size) > buffer.data.size())
        return why = "indices run past their buffer", false;
    out.resize(accessor.count);
    for (size_t i = 0; i < accessor.count; ++i) {
        // Bytes are copied out rather than read through a cast pointer, since the offsets need not
        // leave p aligned for a wider type.
        const unsigned char* p = buffer.data.data() + start + i * stride;
        uint32_t value = 0;
        if (size == 1) value = *p;
        else if (size == 2) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            value = v;
        } else std::memcpy(&value, p, 4);
        if (value >= vertexCount) return why = "an index points past the vertices", false;
        out[i] = value;
    }
    // Three indices make a triangle, so a list of 7 is refused rather than cut to 6.
    if (out.size() % 3 != 0) return why = "triangle list with a stray index", false;
    return true;
}

// A node that leaves out its translation or scale has an empty vector here, and the caller's
// fallback stands in: 0 for translation, 1 for scale.
engine::Vector3 Vec(const std::vector<double>& v, engine::Vector3 fallback) {
    if (v.size() != 3) return fallback;
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

}  // namespace

// Names may repeat in a file; the first match in parents-first order wins. Returns -1 when there
// is none, so check before indexing.
int Model::FindNode(const std::string& nodeName) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName) return static_cast<int>(i);
    return -1;
}

std::optional<Model> LoadModel(const std::string& path, std::string& error) {
    std::error_code ec;
    // The error_code overload reports trouble without throwing; a folder at this path counts as
    // missing too.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "model file " + path + " does not exist";
        return std::nullopt;
    }
    tinygltf::TinyGLTF reader;
    tinygltf::Model gltf;
    std::string err, warn;
    if (!reader.LoadBinaryFromFile(&gltf, &err, &warn, path)) {
        error = "model file " + path + " is not a readable glTF binary: " + (err.empty() ? "unknown error" : err);
        // The reader's message may end in a newline, which would split the line when
        // ModelLibrary::Find adds its own words after it.
        if (!error.empty() && error.back() == '\n') error.pop_back();
        return std::nullopt;
    }

    Model model;
    model.name = std::filesystem::path(path).stem().string();
    // Nodes in an order where parents come first: walk the scene's roots depth first.
    std::vector<int> order, parentOf(gltf.nodes.size(), -1);
    // Counts visits per glTF node. The post-increment in the walk lets the first visit through (0)
    // and stops the second (1), which catches both cycles and a child shared by two parents.
    std::vector<int> visited(gltf.nodes.size(), 0);
    std::vector<std::pair<int, int>> stack;  // (gltf node, parent index in model)
    std::vector<int> roots;
    if (!gltf.scenes.empty()) {
        // A negative defaultScene means the file names none, so the first scene is used.
        const size_t scene = gltf.defaultScene >= 0 ? static_cast<size_t>(gltf.defaultScene) : 0;
        if (scene < gltf.scenes.size()) roots = gltf.scenes[scene].nodes;
    } else {
        for (size_t i = 0; i < gltf.nodes.size(); ++i) roots.push_back(static_cast<int>(i));
    }
    // Pushed in reverse because the stack pops from the back: roots 2, 5 go in as 5, 2 and are
    // visited as 2, 5. Children are pushed the same way below.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, -1);
    std::vector<int> modelIndexOf(gltf.nodes.size(), -1);
    while (!stack.empty()) {
        auto [g, parent] = stack.back();
        stack.pop_back();
        if (g < 0 || static_cast<size_t>(g) >= gltf.nodes.size() || visited[static_cast<size_t>(g)]++) {
            error = "model file " + path + " has a node tree that is not a tree";
            return std::nullopt;
        }
        const tinygltf::Node& source = gltf.nodes[static_cast<size_t>(g)];
        ModelNode node;
        node.name = source.name;
        node.parent = parent;
        // ModelNode holds translation, rotation and scale separately, so a matrix is refused
        // rather than taken apart.
        if (source.matrix.size() == 16) {
            error = "model file " + path + ": node \"" + source.name +
                    "\" uses a matrix; export translation, rotation and scale";
            return std::nullopt;
        }
        node.translation = Vec(source.translation, {0, 0, 0});
        node.scale = Vec(source.scale, {1, 1, 1});
        if (source.rotation.size() == 4)
            node.rotation =
                engine::Quaternion(static_cast<float>(source.rotation[0]), static_cast<float>(source.rotation[1]),
                                   static_cast<float>(source.rotation[2]), static_cast<float>(source.rotation[3]));
        // Taken before the push, so it is the slot this node is about to fill. Children carry it
        // as their parent and are added later, which keeps each parent index below its child's;
        // ModelLibrary::Find relies on that order.
        const int index = static_cast<int>(model.nodes.size());
        modelIndexOf[static_cast<size_t>(g)] = index;
        model.nodes.push_back(node);
        for (auto c = source.children.rbegin(); c != source.children.rend(); ++c) stack.emplace_back(*c, index);
    }

    bool anyVertex = false;
    for (size_t g = 0; g < gltf.nodes.size(); ++g) {
        const tinygltf::Node& source = gltf.nodes[g];
        // Nodes outside the chosen scene were never walked and still have -1, so their meshes are
        // left out.
        if (source.mesh < 0 || modelIndexOf[g] < 0) continue;
        if (static_cast<size_t>(source.mesh) >= gltf.meshes.size()) {
            error = "model file " + path + ": node \"" + source.name + "\" names a mesh that does not exist";
            return std::nullopt;
        }
        for (const tinygltf::Primitive& primitive : gltf.meshes[static_cast<size_t>(source.mesh)].primitives) {
            // Points, lines, strips and fans are skipped without an error; only plain triangle
            // lists are drawn.
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES) continue;
            std::string why;
            std::vector<float> positions, normals;
            auto position = primitive.attributes.find("POSITION");
            auto normal = primitive.attributes.find("NORMAL");
            if (position == primitive.attributes.end()) why = "a mesh without positions";
            else if (normal == primitive.attributes.end()) why = "a mesh without normals";
            ModelMesh mesh;
            mesh.node = modelIndexOf[g];
            // A failed read has already set why and cuts the chain short; the assignment runs only
            // when both reads worked but their sizes differ.
            if (why.empty() && ReadFloats(gltf, position->second, 3, positions, why) &&
                ReadFloats(gltf, normal->second, 3, normals, why) && positions.size() != normals.size())
                why = "positions and normals of different counts";
            // The result can be ignored because a failure leaves its reason in why, tested next.
            if (why.empty()) ReadIndices(gltf, primitive.indices, positions.size() / 3, mesh.indices, why);
            if (!why.empty()) {
                error = "model file " + path + ": node \"" + source.name + "\" has " + why;
                return std::nullopt;
            }
            mesh.vertices.resize(positions.size() / 3);
            for (size_t v = 0; v < mesh.vertices.size(); ++v)
                for (int k = 0; k < 3; ++k) {
                    mesh.vertices[v].position[k] = positions[v * 3 + static_cast<size_t>(k)];
                    mesh.vertices[v].normal[k] = normals[v * 3 + static_cast<size_t>(k)];
                }
            // Without a material the mesh keeps its defaults: white and not tinted.
            if (primitive.material >= 0 && static_cast<size_t>(primitive.material) < gltf.materials.size()) {
                const tinygltf::Material& material = gltf.materials[static_cast<size_t>(primitive.material)];
                const auto& c = material.pbrMetallicRoughness.baseColorFactor;
                if (c.size() == 4)
                    mesh.color = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                                  static_cast<float>(c[3])};
                // Numbered copies count as well: "Tint.001" matches, "Tinted" does not.
                mesh.tinted = material.name == "Tint" || material.name.rfind("Tint.", 0) == 0;
            }
            anyVertex = anyVertex || !mesh.vertices.empty();
            model.meshes.push_back(std::move(mesh));
        }
    }
    // A file of nothing but empty or non-triangle meshes is refused here, so a returned model has
    // at least one vertex to take bounds from.
    if (!anyVertex) {
        error = "model file " + path + " holds no triangles";
        return std::nullopt;
    }
    return model;
}

}  // namespace desktop
