/*
 * Fits a root canvas to the screen and ties it to the event system. scaleFactor feeds both
 * rootRect, which gives the layout area in canvas units, and DriveTransform, which turns those
 * units into pixels, so the two must use the same scale. Creation sets up the RectTransform and
 * the event system before the first layout; enabling and disabling then add and remove the canvas
 * there.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Blending logarithms makes opposite ratios cancel: at twice the reference width and half its
// height, a match of 0.5 blends 1 and -1 to 0, a scale of 1. Sizes of zero or below return early
// because their logarithm is not finite.
float Canvas::scaleFactor() const {
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0) return 1.0f;
    const float logWidth = std::log2(width / referenceResolution.x);
    const float logHeight = std::log2(height / referenceResolution.y);
    const float blend = Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight));
    return std::exp2(blend);
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) return false;
    }
    return true;
}

Canvas& Canvas::rootCanvas() {
    // The walk goes on to the top instead of stopping at the first canvas found, so canvases
    // nested in between are passed over.
    Canvas* root = this;
    for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    }
    return *root;
}

// A root canvas covers the screen's safe area, so anchored widgets keep clear of notches and
// rounded corners (on a desktop the safe area is the whole window).
Rect Canvas::rootRect() const {
    const float s = scaleFactor();
    const Rect safe = Screen::safeArea();
    const float w = safe.width / s;
    const float h = safe.height / s;
    return {-w * 0.5f, -h * 0.5f, w, h};
}

void Canvas::DriveTransform() {
    if (!isRootCanvas()) return;
    Transform& t = transform();
    const float s = scaleFactor();
    const Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::one;
    // Dividing by the parent's scale leaves the canvas with a world scale of s: under a parent
    // scaled by 2, s = 3 gives a local scale of 1.5. A zero parent scale is left undivided.
    auto divide = [](float v, float by) { return by == 0.0f ? v : v / by; };
    t.SetLocalScale({divide(s, parentScale.x), divide(s, parentScale.y), divide(s, parentScale.z)});
    t.SetRotation(Quaternion::identity);
    const Rect safe = Screen::safeArea();
    t.SetPosition({safe.x + safe.width * 0.5f, safe.y + safe.height * 0.5f, 0.0f});
}

void Canvas::SyncLayout() { RectTransform::Of(gameObject()).SyncLayout(); }

void Canvas::OnCreate() {
    RectTransform::Of(gameObject());
    EventSystem::Of(gameObject().world());
    SyncLayout();
}

void Canvas::OnEnable() { EventSystem::Of(gameObject().world()).AddCanvas(*this); }

void Canvas::OnDisable() {
    // Looks the system up without creating it, so disabling a canvas never makes a new event
    // system.
    if (auto* events = gameObject().world().GetSystem<EventSystem>()) events->RemoveCanvas(*this);
}

}  // namespace engine
