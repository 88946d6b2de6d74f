#pragma once
// Sits on the rocker's knob and tells the rocker whether the knob is being dragged.
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

class DragImage : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    bool isDrag = false;

    template <class V>
    void Fields(V& v) {
        v("isDrag", isDrag);
    }

    // A drag counts only when the event's dragged object has this object's name.
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    bool IsOwnDrag(const engine::PointerEventData& eventData) const;
};
