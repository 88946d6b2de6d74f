/*
 * Find is the way in: it answers from the map, or on the first request for a name loads the file,
 * numbers its meshes as parts and works out its rest pose and bounds. Failures stay in the map as
 * null entries, so a file added later is not noticed by the same library.
 */
#include "desktop/model/ModelLibrary.h"

#include <algorithm>

#include "engine/app/Log.h"
#include "engine/app/Resources.h"

namespace desktop {

ModelLibrary::ModelLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (folder_.empty()) folder_ = engine::Resources::ContentRoot() / "Models";
}

bool ModelLibrary::IsValidName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

const LoadedModel* ModelLibrary::Find(const std::string& name) {
    auto found = loaded_.find(name);
    if (found != loaded_.end()) return found->second.get();
    // The null entry goes in before the checks, so both early returns below leave the name
    // remembered as missing.
    std::unique_ptr<LoadedModel>& slot = loaded_[name];
    if (!IsValidName(name)) {
        engine::Log::Error("desktop: model name \"" + name + "\" is not a plain name; drawing the fallback look");
        return nullptr;
    }
    std::string error;
    std::optional<Model> model = LoadModel((folder_ / (name + ".glb")).string(), error);
    if (!model) {
        engine::Log::Error("desktop: " + error + "; drawing the fallback look");
        return nullptr;
    }
    slot = std::make_unique<LoadedModel>();
    slot->model = std::move(*model);
    // Parts are numbered in load order: if the first model has 3 meshes it takes 0 to 2 and the
    // next starts at 3. Mesh k of a model is part firstPart + k.
    slot->firstPart = static_cast<int>(parts_.size());
    for (const ModelNode& node : slot->model.nodes)
        slot->restLocal.push_back(Matrix4::TRS(node.translation, node.rotation, node.scale));
    // These pointers reach into the model's own vector, so meshes must not be added or removed
    // once they are listed here.
    for (const ModelMesh& mesh : slot->model.meshes) parts_.push_back(&mesh);
    // Bounds at rest, for labels above the model and the shadow under it.
    std::vector<Matrix4> world(slot->model.nodes.size());
    // One forward pass is enough because LoadModel puts parents before children, so world[parent]
    // is ready.
    for (size_t i = 0; i < world.size(); ++i) {
        const int parent = slot->model.nodes[i].parent;
        world[i] = parent >= 0 ? world[static_cast<size_t>(parent)] * slot->restLocal[i] : slot->restLocal[i];
    }
    engine::Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const ModelMesh& mesh : slot->model.meshes)
        for (const ModelVertex& v : mesh.vertices) {
            const engine::Vector3 p =
                world[static_cast<size_t>(mesh.node)].TransformPoint({v.position[0], v.position[1], v.position[2]});
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    slot->model.boundsMin = lo;
    slot->model.boundsMax = hi;
    return slot.get();
}

}  // namespace desktop
