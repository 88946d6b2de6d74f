#include "desktop/scene/Pose.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"

namespace desktop {

namespace {

constexpr float kTwoPi = 2 * engine::Mathf::PI;
constexpr float kStepsPerSpeed = 0.6f;   // walk cycles per second per unit of playback speed
constexpr float kBobHeight = 0.08f;
constexpr float kSwayDegrees = 3.0f;
constexpr float kCarryLeanDegrees = -7.0f;
constexpr float kSitShare = 1.0f / 3.0f;
constexpr float kSitDropWithoutLook = 0.4f;
constexpr float kNodDegrees = 12.0f;

float Nod(float seconds) { return kNodDegrees * 0.5f * (1 - std::cos(seconds * kTwoPi * 0.8f)); }

}  // namespace

Matrix4 Pose::matrix() const {
    return Matrix4::Translation({0, lift, 0}) * Matrix4::Rotation(engine::Quaternion::Euler(pitch, 0, roll));
}

Pose PoseOf(const engine::Animator& animator, float seconds, float height) {
    Pose pose;
    if (animator.GetBool("Move") || animator.GetBool("Walk")) {
        const float speed = engine::Mathf::Clamp(animator.speed, 0.25f, 8.0f);
        const float phase = seconds * kTwoPi * kStepsPerSpeed * speed;
        pose.lift = kBobHeight * std::fabs(std::sin(phase));
        pose.roll = kSwayDegrees * std::sin(phase);
    }
    if (animator.GetBool("Carry")) pose.pitch += kCarryLeanDegrees;
    const bool sitEat = animator.GetBool("SitEat");
    if (animator.GetBool("Sit") || sitEat) pose.lift -= height > 0 ? height * kSitShare : kSitDropWithoutLook;
    if (sitEat || animator.GetBool("Eat")) pose.pitch += Nod(seconds);
    return pose;
}

}  // namespace desktop
