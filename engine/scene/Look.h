#pragma once
// How an object looks to the front-end: a primitive mesh with colour and size, and an optional
// world label. The simulation never reads it.
#include <string>

#include "engine/math/Vector3.h"

namespace engine {

struct Look {
    std::string mesh;         // "", "box", "sphere", "capsule", "cylinder", "plane", "quad"
    std::string color = "#ffffff";
    Vector3 size{1, 1, 1};
    std::string label;
    bool empty() const { return mesh.empty() && label.empty(); }
};

}  // namespace engine
