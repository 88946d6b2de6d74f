/*
 * Turns anchors, pivot and size into the local x and y of a widget's Transform, and reads moves
 * made through the Transform back into the fields. Three members describe the last write: written_
 * is the position, writtenParent_ the parent's id, and bound_ says whether the two still count.
 * Layout runs downward, with SyncTree handing each widget's rectangle to its children. Queries run
 * upward: rect() asks the parent for its rectangle, until it meets a root canvas, an object
 * without a RectTransform or the top of the hierarchy.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }  // exact, unlike Vector2 ==
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Size(const Rect& r) { return {r.width, r.height}; }
Vector2 Min(const Rect& r) { return {r.x, r.y}; }
uint64_t ParentId(const GameObject& object) { return object.parent() ? object.parent()->instanceId() : 0; }
}  // namespace

bool RectTransform::Fieldset::operator==(const Fieldset& o) const {
    return Same(anchorMin, o.anchorMin) && Same(anchorMax, o.anchorMax) && Same(pivot, o.pivot) &&
           Same(sizeDelta, o.sizeDelta) && Same(anchoredPosition, o.anchoredPosition);
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
    return object.AddComponent<RectTransform>();
}

Rect LayoutRectOf(const GameObject& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->rootRect();
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) return rt->rect();
    return Rect{};
}

Rect RectTransform::ParentRect() const {
    const GameObject* parent = gameObject().parent();
    return parent ? LayoutRectOf(*parent) : Rect{};
}

// With an 800 x 600 parent, anchors (0,0) to (1,1), sizeDelta (-20,-20) and a centred pivot, the
// size is 780 x 580 and the lower-left corner is (-390,-290).
Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vector2 size = Mul(Size(parentRect), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    if (const Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return c->rootRect();
    return RectIn(ParentRect());
}

// Blends the two anchors by the pivot: anchors 0 and 1 with pivot 0.25 give 0.25, which in a
// parent that starts at x = -400 and is 800 wide is -400 + 200 = -200.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 anchor = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return Min(parentRect) + Mul(Size(parentRect), anchor);
}

Vector2 RectTransform::AdoptedPosition(Vector3 local) const {
    const Vector2 now{local.x, local.y};
    // After a parent change written_ belongs to another space, so a difference from it means
    // nothing; the offset is worked out afresh in the new parent's rectangle.
    if (ParentId(gameObject()) != writtenParent_) return now - AnchorReference(ParentRect());
    return anchoredPosition_ + (now - written_);
}

Vector2 RectTransform::anchoredPosition() const {
    if (!bound_) return anchoredPosition_;
    const Vector3 local = transform().localPosition();
    // An untouched transform returns the stored value itself, so repeated reads add no rounding
    // error.
    if (Same({local.x, local.y}, written_) && ParentId(gameObject()) == writtenParent_) return anchoredPosition_;
    return AdoptedPosition(local);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vector2::one - pivot_); }

void RectTransform::Absorb() {
    if (!bound_) return;
    const Vector3 local = transform().localPosition();
    // Must come before the two writes below: anchoredPosition() measures the move against the old
    // written_ and writtenParent_.
    anchoredPosition_ = anchoredPosition();
    written_ = {local.x, local.y};
    writtenParent_ = ParentId(gameObject());
}

void RectTransform::Adopt() {
    anchoredPosition_ = anchoredPosition();
    // Stops the SyncSelf that follows from measuring the same move against written_ again and
    // counting it twice.
    bound_ = false;
}

void RectTransform::SetAnchorMin(Vector2 value) {
    // Comes before the field changes because, after a parent change, the current position is
    // derived from the old anchors and pivot.
    Adopt();
    anchorMin_ = value;
    SyncTree(ParentRect());
}

void RectTransform::SetAnchorMax(Vector2 value) {
    Adopt();
    anchorMax_ = value;
    SyncTree(ParentRect());
}

void RectTransform::SetPivot(Vector2 value) {
    Adopt();
    pivot_ = value;
    SyncTree(ParentRect());
}

void RectTransform::SetSizeDelta(Vector2 value) {
    Adopt();
    sizeDelta_ = value;
    SyncTree(ParentRect());
}

// Replaces any pending outside move instead of adding to it. Only this widget's transform is
// written, since its children depend on its size and pivot, not on where it stands.
void RectTransform::SetAnchoredPosition(Vector2 value) {
    anchoredPosition_ = value;
    bound_ = false;
    SyncSelf(ParentRect());
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // Keeps the upper-right corner where it is.
    Adopt();
    // With a centred pivot, sizeDelta 100 and position 0, offsetMin is -50. Setting it to -70
    // gives offset -20, sizeDelta 120 and position -10, so offsetMax stays at -10 + 60 = 50.
    const Vector2 offset = value - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Mul(offset, Vector2::one - pivot_);
    SyncTree(ParentRect());
}

void RectTransform::SetOffsetMax(Vector2 value) {
    // Keeps the lower-left corner where it is.
    Adopt();
    const Vector2 offset = value - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Mul(offset, pivot_);
    SyncTree(ParentRect());
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.x, r.y, 0});
    corners[1] = t.TransformPoint({r.x, r.y + r.height, 0});
    corners[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    corners[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

Rect RectTransform::screenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

RectTransform* RectTransform::parentRectTransform() const {
    const GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

void RectTransform::SyncSelf(const Rect& parentRect) {
    if (Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) {
        c->DriveTransform();
        return;
    }
    Transform& t = transform();
    const Vector3 local = t.localPosition();
    if (bound_) anchoredPosition_ = anchoredPosition();
    const Vector2 target = AnchorReference(parentRect) + anchoredPosition_;
    t.SetLocalPosition({target.x, target.y, local.z});
    written_ = target;
    writtenParent_ = ParentId(gameObject());
    bound_ = true;
}

void RectTransform::SyncTree(const Rect& parentRect) {
    SyncSelf(parentRect);
    const Canvas* c = GetComponent<Canvas>();
    // Reuses the rectangle passed down; calling rect() here would climb the ancestors again for
    // every widget.
    SyncChildren(gameObject(), c && c->isRootCanvas() ? c->rootRect() : RectIn(parentRect));
}

void RectTransform::SyncChildren(GameObject& object, const Rect& rect) {
    for (GameObject* child : object.children()) {
        // Hidden widgets (closed dialogs) are neither drawn nor hit; they are laid out by the
        // first layout after they are shown, before anything draws or routes a pointer to them.
        if (!child->activeSelf()) continue;
        if (RectTransform* rt = child->GetComponent<RectTransform>()) {
            rt->SyncTree(rect);
        } else {
            SyncChildren(*child, LayoutRectOf(*child));
        }
    }
}

void RectTransform::SyncLayout() { SyncTree(ParentRect()); }

void RectTransform::OnCreate() { SyncSelf(ParentRect()); }

}  // namespace engine
