#pragma once
// How an object looks to the front-end: a model by name (content/Models/NAME.glb), or a primitive
// mesh with colour and size (also the fallback when the model cannot be loaded), and an optional
// world label. The simulation never reads it.
#include <string>
#include <utility>

#include "engine/math/Vector3.h"

namespace engine {

struct Look {
    Look() = default;
    Look(std::string mesh_, std::string color_, Vector3 size_, std::string label_, std::string model_ = {})
        : mesh(std::move(mesh_)),
          color(std::move(color_)),
          size(size_),
          label(std::move(label_)),
          model(std::move(model_)) {}

    std::string mesh;  // "", "box", "sphere", "capsule", "cylinder", "plane", "quad"
    std::string color = "#ffffff";
    Vector3 size{1, 1, 1};
    std::string label;
    std::string model;  // "" draws the primitive mesh
    bool empty() const { return mesh.empty() && label.empty() && model.empty(); }
};

}  // namespace engine
