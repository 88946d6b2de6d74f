/*
 * Turns a wanted walking direction into input queued on the world, either one held touch or held
 * arrow keys. Steer is meant to be called repeatedly: the first touch call only presses, later
 * calls drag, and a near-zero direction goes to Release. The fields remember the last input sent,
 * so a repeated direction sends nothing new.
 */
#include "autoplay/Stick.h"

#include <cmath>

#include "engine/app/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/input/VirtualJoystick.h"

namespace autoplay {
// On false, point is left unchanged; Steer takes that as having no usable stick and turns to the
// arrow keys.
bool Stick::TapPoint(engine::RectTransform& widget, engine::Vector2& point) {
    const engine::Rect r = widget.screenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    point = engine::Vector2(r.x + r.width / 2, r.y + r.height / 2);
    return true;
}

void Stick::Release(engine::World& world) {
    auto& input = engine::InputSystem::Of(world);
    if (held_ && !usesKeys_) input.TouchEnd(kFinger, fingerPoint_);
    if (usesKeys_) {
        input.ReleaseKey(engine::KeyCode::RightArrow);
        input.ReleaseKey(engine::KeyCode::LeftArrow);
        input.ReleaseKey(engine::KeyCode::UpArrow);
        input.ReleaseKey(engine::KeyCode::DownArrow);
        keyX_ = keyY_ = 0;
    }
    held_ = false;
}

void Stick::Steer(engine::World& world, engine::Vector3 worldDirection, engine::Quaternion heading) {
    worldDirection.y = 0;
    // A length under 0.0001 counts as no direction, since normalizing it would give no dependable
    // heading.
    if (worldDirection.sqrMagnitude() < 1e-8f) {
        if (held_) Release(world);
        return;
    }
    // The character turns the stick's direction by its heading; undo that turn here.
    const engine::Vector3 onStick = (engine::Quaternion::Inverse(heading) * worldDirection).normalized();
    auto& input = engine::InputSystem::Of(world);
    VirtualJoystick* stick = world.FindObjectOfType<VirtualJoystick>();
    engine::RectTransform* area = stick ? stick->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    engine::Vector2 press;
    if (!area || !TapPoint(*area, press)) {
        // No stick on the screen: the arrow keys of the nearest of the eight headings.
        usesKeys_ = true;
        const float angle = std::atan2(onStick.z, onStick.x);
        // Rounds to the nearest 45 degrees; the mask wraps negative sectors into the tables. An
        // angle of -135 degrees gives -3, then 5: left and down.
        const int sector = static_cast<int>(std::lround(angle / (3.14159265f / 4))) & 7;
        static constexpr int kX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
        static constexpr int kY[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        const int x = kX[sector], y = kY[sector];
        if (held_ && x == keyX_ && y == keyY_) return;
        auto set = [&](engine::KeyCode key, bool down) { down ? input.PressKey(key) : input.ReleaseKey(key); };
        set(engine::KeyCode::RightArrow, x > 0);
        set(engine::KeyCode::LeftArrow, x < 0);
        set(engine::KeyCode::UpArrow, y > 0);
        set(engine::KeyCode::DownArrow, y < 0);
        keyX_ = x, keyY_ = y;
        held_ = true;
        return;
    }
    usesKeys_ = false;
    if (!held_) {
        // The finger goes down this frame and drags from the next one.
        pressPoint_ = fingerPoint_ = press;
        input.TouchBegin(kFinger, pressPoint_);
        held_ = true;
        return;
    }
    // Measured from the first press point, not the last finger position, so the drag stays kReach
    // long: (0.6, 0.8) puts the finger 36 and 48 pixels away.
    const engine::Vector2 target(pressPoint_.x + onStick.x * kReach, pressPoint_.y + onStick.z * kReach);
    if (target.x != fingerPoint_.x || target.y != fingerPoint_.y) {
        fingerPoint_ = target;
        input.TouchMove(kFinger, fingerPoint_);
    }
}

}  // namespace autoplay
