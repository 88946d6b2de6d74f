#pragma once
// Poses: how an animation controller's parameters show on a primitive character. The pose is an
// extra local transform on the object that carries the Animator, so everything under it (the
// carry stack, its looks) moves along.
//   "Move" or "Walk"   a walking bob with a slight sway, quicker with the controller's speed
//   "Carry"            a lean back, as under a load held in front
//   "Sit" or "SitEat"  lowered by a third of the look's height ("SitEat" also nods)
//   "Eat"              a slow nod forward
#include "desktop/scene/Matrix4.h"

namespace engine {
class Animator;
}

namespace desktop {

struct Pose {
    float lift = 0;   // world units along the object's up (negative: lowered)
    float pitch = 0;  // degrees about the object's x axis (positive: forward)
    float roll = 0;   // degrees about its z axis
    bool IsRest() const { return lift == 0 && pitch == 0 && roll == 0; }
    Matrix4 matrix() const;
};

// `seconds` is the game time that drives cycles; `height` the look's height (0 without a look).
Pose PoseOf(const engine::Animator& animator, float seconds, float height);

}  // namespace desktop
