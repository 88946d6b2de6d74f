#pragma once
// A push button. A click (pointer pressed and released on the button, not dragged away to
// another object) calls the onClick listeners while the button is active, enabled and
// interactable. The button catches pointers through an Image with raycastTarget on itself or a
// child. isPressed() tells the front-end to draw the pressed look.
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ListenerList.h"

namespace engine {

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    bool interactable = true;
    ListenerList onClick;

    template <class V>
    void Fields(V& v) {
        v("interactable", interactable);
    }

    bool isPressed() const { return pressed_ && interactable; }
    // What a completed tap does: calls the listeners when active, enabled and interactable.
    void Click();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnCreate() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace engine
