#pragma once
// A screen-space overlay canvas: the root of a tree of widgets drawn over the 3D view.
//
// A root canvas (one with no canvas above it) covers the whole screen. Its transform is driven:
// placed at the screen's centre and scaled by scaleFactor(), so its children are laid out in
// canvas units and their world positions are screen pixels. Its own anchors, size and position
// fields are ignored. The scale follows the screen against referenceResolution: the logarithmic
// blend of the width ratio and the height ratio, weighted by matchWidthOrHeight (0 width,
// 1 height, 0.5 both alike); a zero reference resolution keeps the scale at 1.
// Root canvases draw (and take pointers) in ascending sortingOrder, ties in creation order;
// a canvas nested in another is part of its parent's drawing, and its sortingOrder is ignored.
#include "engine/app/Screen.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vector2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;

    template <class V>
    void Fields(V& v) {
        v("sortingOrder", sortingOrder);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
    }

    // Canvas units to screen pixels; always positive.
    float scaleFactor() const;
    bool isRootCanvas() const;
    // The outermost canvas this one belongs to (itself when it is a root).
    Canvas& rootCanvas();
    // The screen in canvas units, relative to the canvas's centre.
    Rect rootRect() const;

    // Places and scales the transform of a root canvas for the current screen.
    void DriveTransform();
    // Applies the layout of the whole tree under this canvas to its transforms.
    void SyncLayout();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
