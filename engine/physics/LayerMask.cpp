#include "engine/physics/LayerMask.h"

#include <array>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<int, const char*>, 4> kLayers{{
    {LayerMask::Default, "Default"},
    {LayerMask::IgnoreRaycast, "Ignore Raycast"},
    {LayerMask::UI, "UI"},
    {LayerMask::MysticalScent, "MysticalScent"},
}};

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    for (const auto& [layer, layerName] : kLayers) {
        if (name == layerName) return layer;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    for (const auto& [index, layerName] : kLayers) {
        if (index == layer) return layerName;
    }
    return "";
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
    unsigned mask = 0;
    for (const std::string& name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
