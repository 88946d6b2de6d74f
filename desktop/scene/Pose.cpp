#include "desktop/scene/Pose.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"

namespace desktop {

namespace {

constexpr float kTwoPi = 2 * engine::Mathf::PI;
// A full gait cycle is two steps; at the player's walking speed (3.5) that is two steps a second.
constexpr float kCyclesPerSpeed = 1.0f / 3.5f;
constexpr float kBobHeight = 0.05f;
constexpr float kSitShare = 1.0f / 3.0f;
constexpr float kSitDropWithoutLook = 0.4f;

bool Walking(const engine::Animator& a) { return a.GetBool("Move") || a.GetBool("Walk"); }
bool Sitting(const engine::Animator& a) { return a.GetBool("Sit") || a.GetBool("SitEat"); }

float WalkPhase(const engine::Animator& animator, float seconds) {
    const float speed = engine::Mathf::Clamp(animator.speed, 0.25f, 8.0f);
    return seconds * kTwoPi * kCyclesPerSpeed * speed;
}

}  // namespace

Pose PoseOf(const engine::Animator& animator, float seconds, float height) {
    Pose pose;
    // The body rises at each step, twice per gait cycle.
    if (Walking(animator)) pose.lift = kBobHeight * std::fabs(std::sin(WalkPhase(animator, seconds)));
    if (Sitting(animator)) pose.lift -= height > 0 ? height * kSitShare : kSitDropWithoutLook;
    return pose;
}

Motion MotionOf(const engine::Animator& animator, float seconds) {
    Motion motion;
    motion.seconds = seconds;
    motion.walking = Walking(animator);
    if (motion.walking) motion.walkPhase = WalkPhase(animator, seconds);
    motion.carrying = animator.GetBool("Carry");
    motion.sitting = Sitting(animator);
    motion.eating = animator.GetBool("Eat") || animator.GetBool("SitEat");
    motion.open = animator.GetBool("isOpen") ? 1.0f : 0.0f;
    return motion;
}

}  // namespace desktop
