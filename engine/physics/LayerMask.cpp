/*
 * Keeps one process-wide table of 32 layer names and translates between names, indices and bit
 * masks. Lookups scan the table by index, and GetMask combines their results, so names must be set
 * before masks are built from them.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, 32>& Names() {
    // Built on first use, so callers in other static initialisers still find the engine's names in
    // place.
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> table;
        table[LayerMask::Default] = "Default";
        table[LayerMask::IgnoreRaycast] = "Ignore Raycast";
        table[LayerMask::UI] = "UI";
        return table;
    }();
    return names;
}

bool IsEngineLayer(int layer) {
    return layer == LayerMask::Default || layer == LayerMask::IgnoreRaycast || layer == LayerMask::UI;
}

}  // namespace

void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= 32 || IsEngineLayer(layer)) return;
    Names()[static_cast<size_t>(layer)] = name;
}

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (size_t layer = 0; layer < names.size(); ++layer) {
        // When two layers share a name, the lowest index wins.
        if (names[layer] == name) return static_cast<int>(layer);
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
    unsigned mask = 0;
    for (const std::string& name : names) {
        const int layer = NameToLayer(name);
        // The shift is unsigned so that layer 31 is well defined. "Default" and "UI" give 1 | 32 =
        // 33.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
