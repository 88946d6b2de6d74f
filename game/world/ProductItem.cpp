// Product flight: a quadratic arc from where the product stands to a fixed point or a moving
// node, over `duration` seconds. On the last frame t is clamped to 1 and the end callback runs
// before the product is placed, so a callback that re-parents it (a carry slot, a shelf place)
// still ends with the product exactly on the end point. A rotating flight turns the local
// rotation towards rotateAngles a little more every frame; scale never changes in flight.
#include "game/world/ProductItem.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/BezierCurve.h"
#include "game/world/ArcFlight.h"

void ProductItem::Move(engine::Vector3 targetPos, std::function<void()> moveFinish, bool rotate) {
    isTrans = false;
    targetTransf = nullptr;
    isRotate = rotate;
    moveFinishAc = std::move(moveFinish);
    point0 = transform().position();
    point1 = ArcControlPoint(point0, targetPos);
    point2 = targetPos;
    t = 0;
    bStartMove = true;
    SetUpdating(true);
}

void ProductItem::MoveToTrans(engine::Transform& targetTrans, std::function<void()> moveFinish) {
    Move(targetTrans.position(), std::move(moveFinish), false);
    isTrans = true;
    targetTransf = &targetTrans;
}

void ProductItem::OnUpdate() {
    // A product lying on a shelf or in a stack has nothing to do until it is sent flying.
    if (!bStartMove) {
        SetUpdating(false);
        return;
    }
    if (isTrans) {
        if (engine::Transform* target = targetTransf.get()) point2 = target->position();
    }
    t = AdvanceArc(t, duration);
    if (t >= 1) {
        t = 1;
        bStartMove = false;
        // A copy: the callback may start the next flight and replace the field.
        if (auto finish = moveFinishAc) finish();
    }
    engine::Transform& self = transform();
    const engine::Vector3 position = BezierCurve::CalculateQuadraticBezierPoint(t, point0, point1, point2);
    if (isRotate)
        self.SetLocalRotation(
            engine::Quaternion::Lerp(self.localRotation(), engine::Quaternion::Euler(rotateAngles), t));
    self.SetPosition(position);
}
