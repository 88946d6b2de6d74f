#pragma once
// Object layers and masks of layers. The engine names three layers: 0 "Default",
// 2 "Ignore Raycast", 5 "UI"; the game names its own with SetLayerName before it loads content.
// Layers are 0..31; a mask has bit n set for layer n.
#include <initializer_list>
#include <string>

namespace engine {

struct LayerMask {
    int value = 0;

    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;

    // Names layer 0..31 (out of range: ignored); an empty name unnames it. The engine's own
    // three keep their names.
    static void SetLayerName(int layer, const std::string& name);
    // The layer with that name, or -1 when the table has none.
    static int NameToLayer(const std::string& name);
    // The name of a layer, or "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string> names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string(names)...});
    }
    // True when the mask includes the layer (false for layers outside 0..31).
    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(mask) >> layer) & 1u;
    }
};

}  // namespace engine
