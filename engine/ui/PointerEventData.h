#pragma once
// What a widget is told about a pointer (a finger or the left mouse button) when the event
// system hands it an event. The object pointers are valid for the duration of the call.
#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class GameObject;

enum class PointerButton { Left, Right, Middle };

struct RaycastResult {
    GameObject* gameObject = nullptr;  // the topmost widget under the pointer, or null
    Vector2 screenPosition;
};

struct PointerEventData {
    int pointerId = -1;     // the finger id of a touch; -1 for the left mouse button
    Vector2 position;       // now, in screen pixels
    Vector2 delta;          // since the previous event of this pointer
    Vector2 pressPosition;  // where the pointer went down
    PointerButton button = PointerButton::Left;
    GameObject* pointerPress = nullptr;  // the object that took the press, if any
    GameObject* pointerDrag = nullptr;   // the object being dragged (or that will be), if any
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Overlay canvases need no camera: these stay null.
    const Camera* pressEventCamera = nullptr;
    const Camera* enterEventCamera = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
};

}  // namespace engine
