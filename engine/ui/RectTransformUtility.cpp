/*
 * Maps a screen point onto a widget's plane and tests it against the widget's rectangle. The
 * containment test goes through the conversion, so rotated and scaled widgets are tested in their
 * own local space.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* /*camera*/, Vector2& localPoint) {
    const Transform& t = rect.transform();
    const Vector3 scale = t.lossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    // The screen point is a line along the view axis (world z); meet it with the widget's plane.
    const Vector3 normal = t.rotation() * Vector3::forward;
    const Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
    const float facing = normal.z;
    if (std::fabs(facing) < 1e-6f) return false;
    // Solves for the world z at which the line through the screen point meets the plane. For an
    // unrotated widget the normal is (0,0,1), so this is simply the widget's own z.
    const float along = Vector3::Dot(t.position() - origin, normal) / facing;
    const Vector3 local = t.InverseTransformPoint({origin.x, origin.y, along});
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect.rect().Contains(local.x, local.y);
}

}  // namespace engine
