#pragma once
// The rectangle of a user-interface widget, laid out against its parent's rectangle.
//
// Layout: the parent's rectangle (a Canvas's is the whole screen in canvas units) gives the
// anchor rectangle between anchorMin and anchorMax (fractions of the parent); the widget's size is
// the anchor rectangle's size plus sizeDelta; anchoredPosition is the offset of the widget's pivot
// from the anchor reference point (the point of the anchor rectangle at the pivot's fractions).
// The object's Transform carries the result: its local x and y are the pivot's position in the
// parent's space (z is left alone), so world positions of widgets under a root canvas are screen
// pixels, and code may move a widget through its Transform (tweens, re-parenting that keeps the
// world position); the rectangle adopts such a move as a new anchoredPosition.
//
// The setters write the layout into the transforms of this widget and everything under it at once;
// the event system re-applies every canvas's layout at the start of each frame (after the screen
// size may have changed). The Transform's local x and y of a widget are set from its fields when
// it is created, so a scene's "position" for a widget counts only for z.
// Get one with RectTransform::Of(object); Canvas, Image and Button add one when they are created.
#include <cstdint>

#include "engine/app/Screen.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    // The object's rectangle, added when it has none.
    static RectTransform& Of(GameObject& object);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    // Lower-left and upper-right corners relative to the anchor rectangle's corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // The rectangle in its own local space (x, y = lower-left corner relative to the pivot).
    Rect rect() const;
    // World corners: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The bounding box of the world corners: screen pixels for widgets under a root canvas.
    Rect screenRect() const;

    // The parent's rectangle component, if the parent has one.
    RectTransform* parentRectTransform() const;
    // The nearest canvas on this object or above it; null outside any canvas.
    Canvas* canvas() const;

    // Writes the layout of this widget and everything under it into their transforms.
    void SyncLayout();

    void OnCreate() override;

    template <class V>
    void Fields(V& v) {
        // A dump or copy sees the position as it is now, including moves made through the transform.
        Absorb();
        const Fieldset before = Snapshot();
        v("anchorMin", anchorMin_);
        v("anchorMax", anchorMax_);
        v("pivot", pivot_);
        v("sizeDelta", sizeDelta_);
        v("anchoredPosition", anchoredPosition_);
        if (!(Snapshot() == before)) bound_ = false;  // fields were set: they are the truth now
    }

private:
    struct Fieldset {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        bool operator==(const Fieldset& o) const;
    };
    Fieldset Snapshot() const { return {anchorMin_, anchorMax_, pivot_, sizeDelta_, anchoredPosition_}; }

    static void SyncChildren(GameObject& object, const Rect& rect);
    Rect ParentRect() const;
    Rect RectIn(const Rect& parentRect) const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // Adopts a move made through the transform, then writes the layout into the transform.
    void SyncSelf(const Rect& parentRect);
    void SyncTree(const Rect& parentRect);
    // Takes a move made through the transform into anchoredPosition_ (and written_).
    void Absorb();
    // Keeps the current position as the truth before a field changes.
    void Adopt();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchoredPosition_{0.0f, 0.0f};
    // Another move: the change since the last write adds to the anchored position, unless the
    // widget changed parent since then (its local position is then measured in the new parent).
    Vector2 AdoptedPosition(Vector3 local) const;

    bool bound_ = false;  // the transform held written_ after the last write
    Vector2 written_;
    uint64_t writtenParent_ = 0;  // instance id of the parent at the last write (0: none)
};

// The rectangle a child of this object is laid out in: a root canvas's screen rectangle, the
// object's own RectTransform rectangle, or an empty one at the object's origin.
Rect LayoutRectOf(const GameObject& object);

}  // namespace engine
