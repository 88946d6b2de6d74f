/*
 * Works out how one named node of a model departs from its rest transform for a given Motion.
 * OffsetOf strips the name's suffix, takes the branch for that name and fills in a rotation or a
 * scale, or hides the node. No state is kept between calls, so nodes can be asked about in any
 * order.
 */
#include "desktop/scene/NodeMotion.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace desktop {

namespace {

constexpr float kTwoPi = 2 * engine::Mathf::PI;
constexpr float kLegSwingDegrees = 28;
constexpr float kArmSwingDegrees = 24;
constexpr float kCarryArmDegrees = -75;  // negative pitch lifts an arm forward
constexpr float kSitLegDegrees = -85;
constexpr float kNodDegrees = 14;
constexpr float kSpinTurnsPerSecond = 0.6f;
constexpr float kWorkSpinTurnsPerSecond = 0.8f;
constexpr float kWorkBounce = 0.06f;
constexpr float kDoorOpenDegrees = 95;

Matrix4 Pitch(float degrees) { return Matrix4::Rotation(engine::Quaternion::Euler(degrees, 0, 0)); }
Matrix4 Yaw(float degrees) { return Matrix4::Rotation(engine::Quaternion::Euler(0, degrees, 0)); }

}  // namespace

// The comparison is exact: a node that no branch touched still holds the default identity.
bool NodeOffset::IsRest() const { return !hidden && local.m == Matrix4::Identity().m; }

std::string_view NodeBaseName(std::string_view name) {
    const size_t dot = name.find('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

NodeOffset OffsetOf(std::string_view nodeName, const Motion& motion) {
    const std::string_view name = NodeBaseName(nodeName);
    NodeOffset offset;
    // Zero while standing, so a leftover walkPhase moves no limb.
    const float swing = motion.walking ? std::sin(motion.walkPhase) : 0.0f;
    if (name == "LegL" || name == "LegR") {
        const float side = name == "LegL" ? 1.0f : -1.0f;
        // Sitting wins over walking when both flags are set.
        if (motion.sitting) offset.local = Pitch(kSitLegDegrees);
        else if (motion.walking) offset.local = Pitch(side * kLegSwingDegrees * swing);
    } else if (name == "ArmL" || name == "ArmR") {
        // The signs are opposite to the legs': at a walkPhase of π/2, LegL pitches +28 degrees and
        // ArmL -24.
        const float side = name == "ArmL" ? -1.0f : 1.0f;
        if (motion.carrying) offset.local = Pitch(kCarryArmDegrees + 3.0f * side * swing);
        else if (motion.walking) offset.local = Pitch(side * kArmSwingDegrees * swing);
        else offset.local = Pitch(2.0f * std::sin(motion.seconds * kTwoPi * 0.3f));  // breathing
    } else if (name == "Head") {
        // 1 - cos runs from 0 to 2, so the pitch stays between 0 and 14 degrees.
        if (motion.eating) offset.local = Pitch(kNodDegrees * 0.5f * (1 - std::cos(motion.seconds * kTwoPi * 0.8f)));
    } else if (name == "Spin") {
        // Only the fraction of a turn is kept: at 2 s, 1.2 turns become 0.2, or 72 degrees.
        if (motion.spinning) offset.local = Yaw(360.0f * std::fmod(motion.seconds * kSpinTurnsPerSecond, 1.0f));
        else if (motion.working) offset.local = Yaw(360.0f * std::fmod(motion.seconds * kWorkSpinTurnsPerSecond, 1.0f));
    } else if (name == "Work") {
        if (motion.working) {
            const float s = kWorkBounce * std::sin(motion.seconds * kTwoPi * 2.5f);
            // At the peak s is 0.06: 1.06 tall but 0.97 wide, which roughly keeps the volume.
            offset.local = Matrix4::Scale({1 - s * 0.5f, 1 + s, 1 - s * 0.5f});
        }
    } else if (name == "Door") {
        // The leaf is told from nodeName below, since name has already lost its suffix.
        const float open = engine::Mathf::Clamp(motion.open, 0.0f, 1.0f);
        // The right leaf of a pair hangs mirrored, so it turns the other way to open the same side.
        const float side = nodeName.ends_with(".R") ? -1.0f : 1.0f;
        if (open > 0) offset.local = Yaw(side * kDoorOpenDegrees * open);
    } else if (name == "Stage1" || name == "Stage2" || name == "Stage3") {
        const int stage = name.back() - '0';
        const float growth = engine::Mathf::Clamp(motion.growth, 0.0f, 1.0f);
        const int reached = growth < 0.34f ? 1 : growth < 0.9f ? 2 : 3;
        // A growth of 0.5 reaches stage 2, so Stage1 and Stage3 are hidden.
        offset.hidden = stage != reached;
    }
    return offset;
}

}  // namespace desktop
