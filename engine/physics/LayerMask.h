#pragma once
// Object layers and masks of layers. The table of named layers is fixed:
//   0 "Default", 2 "Ignore Raycast", 5 "UI", 8 "MysticalScent".
// Layers are 0..31; a mask has bit n set for layer n.
#include <initializer_list>
#include <string>

namespace engine {

struct LayerMask {
    int value = 0;

    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;
    static constexpr int MysticalScent = 8;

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
