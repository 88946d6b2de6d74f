// The guide arrow. It sits on this component's own object, a child of the character; arrowImage
// is the visible part, shown while there is a goal. Each frame the arrow is placed `distance`
// from the character towards the goal (height difference included) and turned about the
// vertical axis to point at the goal.
#include "game/characters/FaceTarget.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void FaceTarget::SetTarget(engine::Transform* dirTarget) { target = dirTarget; }

void FaceTarget::OnUpdate() {
    engine::Transform* goal = target.get();
    engine::Transform* image = arrowImage.get();
    if (!goal) {
        if (image) image->gameObject().SetActive(false);
        return;
    }
    if (image) image->gameObject().SetActive(true);

    engine::Transform& arrow = transform();
    const engine::Transform* character = arrow.parent();
    if (!character) return;  // an arrow outside a character has no centre to keep to
    if (goal == placedFor_ && distance == placedDistance_ && goal->poseVersion() == goalPose_ &&
        arrow.poseVersion() == arrowPose_)
        return;
    const engine::Vector3 centre = character->position();
    const engine::Vector3 goalPosition = goal->position();
    parentDirection = goalPosition - centre;
    arrow.SetPosition(centre + parentDirection.normalized() * distance);
    direction = goalPosition - arrow.position();
    angle = std::atan2(direction.x, direction.z) * engine::Mathf::Rad2Deg;
    arrow.SetRotation(engine::Quaternion::Euler(0, angle, 0));
    placedFor_ = goal;
    placedDistance_ = distance;
    goalPose_ = goal->poseVersion();
    arrowPose_ = arrow.poseVersion();
}
