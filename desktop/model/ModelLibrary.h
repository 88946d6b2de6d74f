#pragma once
// The models looks name, loaded once each from content/Models/NAME.glb on first use. A model
// that cannot be loaded is reported once (with the reason) and remembered as missing, so its
// looks fall back to their primitive mesh instead of retrying every frame.
//
// Every mesh of every loaded model gets a part number, stable for the library's life; draw lists
// group instances by part so the renderer draws each part of each model in one instanced call.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/model/Model.h"
#include "desktop/scene/Matrix4.h"

namespace desktop {

struct LoadedModel {
    Model model;
    int firstPart = 0;               // part number of model.meshes[0]
    std::vector<Matrix4> restLocal;  // each node's local matrix at rest
};

class ModelLibrary {
public:
    // Models are read from `folder` (default: the content root's Models folder).
    explicit ModelLibrary(std::filesystem::path folder = {});

    // The model of that name, or null when it is missing or broken (reported once).
    const LoadedModel* Find(const std::string& name);

    size_t PartCount() const { return parts_.size(); }
    // The mesh behind a part number.
    const ModelMesh& Part(size_t part) const { return *parts_[part]; }

    // Names are plain words (letters, digits, '_' and '-'), so a look cannot reach outside the folder.
    static bool IsValidName(const std::string& name);

private:
    std::filesystem::path folder_;
    std::map<std::string, std::unique_ptr<LoadedModel>> loaded_;  // null: missing or broken
    std::vector<const ModelMesh*> parts_;
};

}  // namespace desktop
