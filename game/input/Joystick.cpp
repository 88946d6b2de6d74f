// The fixed rocker.
//
// Each frame: the rocker step sequence is (re)started, the keyboard axes are read, a held key
// replaces the knob's offset, and the character gets normalise(offset.x, 0, offset.y). The
// sequence runs one step per frame while the knob is dragged: it picks the driving finger once
// (the last touch in phase began or moved), then visits the touch list one touch per frame and
// lets the driving finger place the knob, at most `restrict` screen units from the base. When the
// knob is no longer dragged, the knob goes back to the base and the offset to zero. Positions are
// world positions of the widgets, which under a screen overlay canvas are screen pixels.
#include "game/input/Joystick.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/characters/PlayerController.h"
#include "game/input/DragImage.h"

void Joystick::SetPlayer(PlayerController* player) { currPlayer = player; }

void Joystick::RockerMove() {
    if (StartIen) return;
    StartRoutine(RockerStep());
}

void Joystick::OnUpdate() {
    RockerMove();
    keyMoveX = engine::Input::GetAxis("Horizontal");
    keyMoveY = engine::Input::GetAxis("Vertical");
    keyMoveDirection = engine::Vector3(keyMoveX, keyMoveY, 0).normalized();
    if (!keyMoveDirection.IsZero()) offset = keyMoveDirection;
    if (PlayerController* player = currPlayer.get()) player->Move(engine::Vector3(offset.x, 0, offset.y).normalized());
}

void Joystick::OnDisable() {
    // The sequence must not be left half-way (StartIen stuck true would never let it restart).
    StopAllRoutines();
    if (!StartIen) return;
    CentreKnob();
    StartIen = false;
    offset = engine::Vector3::zero;
}

bool Joystick::KnobDragged() const {
    const DragImage* knob = moveImag.get();
    return knob && knob->isDrag;
}

engine::Vector3 Joystick::BasePosition() const {
    const engine::Image* base = scopeImag.get();
    return base ? base->transform().position() : engine::Vector3::zero;
}

void Joystick::FollowTouch(const engine::Touch& touch) {
    currPos = engine::Vector3(touch.position.x, touch.position.y, 0);
    const engine::Vector3 base = BasePosition();
    offset = currPos - base;
    const float radius = static_cast<float>(restrict);
    if (offset.magnitude() > radius) offset = offset.normalized() * radius;
    if (DragImage* knob = moveImag.get()) knob->transform().SetPosition(base + offset);
}

void Joystick::CentreKnob() {
    if (DragImage* knob = moveImag.get()) knob->transform().SetPosition(BasePosition());
}

engine::Routine Joystick::RockerStep() {
    StartIen = true;
    if (KnobDragged()) {
        for (const engine::Touch& touch : engine::Input::touches()) {
            if (touch.phase == engine::TouchPhase::Began || touch.phase == engine::TouchPhase::Moved)
                fingerId = touch.fingerId;
        }
    }
    while (KnobDragged()) {
        const std::vector<engine::Touch> touches = engine::Input::touches();
        if (touches.empty()) {
            // A drag without a finger (the mouse) must not spin within the frame.
            co_await engine::WaitFrame();
            continue;
        }
        for (const engine::Touch& touch : touches) {
            if (touch.fingerId == fingerId) FollowTouch(touch);
            co_await engine::WaitFrame();
        }
    }
    CentreKnob();
    StartIen = false;
    offset = engine::Vector3::zero;
}
