#pragma once
// Poses: how an animation controller's parameters show on a character. The pose of the object
// itself only lifts or lowers it (a walking bob, sitting down), so the body and everything it
// carries stay upright whatever the heading; limbs move through the model's named nodes
// (NodeMotion.h), driven by the Motion this also derives.
//   "Move" or "Walk"   a bob of about 0.05 units, two steps per second at full speed
//   "Carry"            arms forward under the stack
//   "Sit" or "SitEat"  lowered by a third of the look's height, legs forward ("SitEat" also eats)
//   "Eat"              a slow nod of the head
//   "isOpen"           a door wide open (the draw list eases it open and shut over time)
#include "desktop/scene/Matrix4.h"
#include "desktop/scene/NodeMotion.h"

namespace engine {
class Animator;
}

namespace desktop {

struct Pose {
    float lift = 0;  // world units along the object's up (negative: lowered)
    bool IsRest() const { return lift == 0; }
    Matrix4 matrix() const { return Matrix4::Translation({0, lift, 0}); }
};

// `seconds` is the game time that drives cycles; `height` the look's height (0 without a look).
Pose PoseOf(const engine::Animator& animator, float seconds, float height);
// The motion of the animator's character for its model's nodes at that time.
Motion MotionOf(const engine::Animator& animator, float seconds);

}  // namespace desktop
