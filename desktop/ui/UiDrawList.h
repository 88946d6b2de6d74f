#pragma once
// What the interface looks like this frame, built from the widget tree without any graphics
// call: every enabled root canvas in drawing order (the event system's: ascending sortingOrder,
// ties in creation order), and under each, depth first, parents before children and siblings in
// order — the same order pointers are routed in, so what is drawn on top is what takes the tap.
// An active object contributes its enabled Image (the filled part, as shape quads in screen
// pixels) and then its enabled Text (a label centred on its rectangle, shrunk to its width).
// Inactive objects, objects being destroyed and disabled nested canvases hide their subtree.
// A Button tints its subtree: darker while pressed, greyed and faded when not interactable;
// while pressed, everything on it (its children) sinks by 4 canvas units onto its lower edge.
#include <string>
#include <variant>
#include <vector>

#include "desktop/ui/QuadList.h"
#include "engine/ui/Color.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace desktop {

struct UiShape {
    Quad corners;  // screen pixels
    Quad local;    // relative to the image's centre, pixels
    ShapeParams shape;
    engine::Color color;
};

struct UiLabel {
    std::string text;
    engine::Vector2 center;  // screen pixels
    float pixelSize = 0;
    float maxWidth = 0;  // 0: no limit
    engine::Color color;
    bool outline = false;
};

struct UiItem {
    const engine::GameObject* object;
    std::variant<UiShape, UiLabel> item;
};

// Colour changes a button applies to everything under it.
struct UiTint {
    float brightness = 1;
    float grey = 0;  // 0 keeps the colour, 1 turns it to its luminance
    float alpha = 1;
    UiTint Then(const UiTint& inner) const;
    engine::Color Apply(engine::Color c) const;
};
inline constexpr UiTint kPressedTint{0.78f, 0.0f, 1.0f};
inline constexpr UiTint kDisabledTint{0.9f, 0.85f, 0.6f};

std::vector<UiItem> BuildUiDrawList(const std::vector<engine::Canvas*>& rootCanvases);

}  // namespace desktop
