#pragma once
// Conversions between screen points and widget rectangles. Canvases are screen-space overlays,
// where world x and y are screen pixels, so no camera is needed: the camera argument is there for
// the callers that pass one along and is ignored.
#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class RectTransform;

struct RectTransformUtility {
    // The point of the widget's plane under the screen point, in the widget's local space
    // (relative to its pivot). False when the widget's plane is edge-on to the screen or
    // the widget is scaled to nothing; localPoint is then left as it was.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    // True when the screen point falls inside the widget's rectangle (lower and left edges
    // included, upper and right edges excluded).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
};

}  // namespace engine
