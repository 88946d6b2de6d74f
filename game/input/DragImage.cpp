/*
 * Keeps isDrag in step with the drag events; Joystick polls the flag to keep its rocker sequence
 * running or let it end. Ownership is decided by object name.
 */
#include "game/input/DragImage.h"

#include "engine/scene/GameObject.h"

bool DragImage::IsOwnDrag(const engine::PointerEventData& eventData) const {
    return eventData.pointerDrag && eventData.pointerDrag->name() == gameObject().name();
}

void DragImage::OnBeginDrag(engine::PointerEventData& eventData) {
    if (IsOwnDrag(eventData)) isDrag = true;
}

void DragImage::OnDrag(engine::PointerEventData& eventData) {
    if (IsOwnDrag(eventData)) isDrag = true;
}

void DragImage::OnEndDrag(engine::PointerEventData& eventData) {
    if (IsOwnDrag(eventData)) isDrag = false;
}
