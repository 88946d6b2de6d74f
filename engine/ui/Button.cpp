/*
 * Keeps the pressed look in step with pointer and disable events, and sends pointer clicks through
 * Click, so direct calls to it meet the same conditions.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Button::Click() {
    if (!interactable || !isActiveAndEnabled() || gameObject().IsDestroyed()) return;
    onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) { pressed_ = interactable; }
void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }
void Button::OnPointerClick(PointerEventData&) { Click(); }
void Button::OnCreate() { RectTransform::Of(gameObject()); }
void Button::OnDisable() { pressed_ = false; }

}  // namespace engine
