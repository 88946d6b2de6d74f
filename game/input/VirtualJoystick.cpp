// The floating stick.
//
// Press: unless the press lies over a "WorldBall" (a 2D ray from the main camera's ray through
// the press, on the layer "MysticalScent"), the base appears at the press point of the canvas and
// the press is handled as a drag. Drag: the handle sits under the finger (not clamped), and
// inputVector is its offset scaled so the base's edge is 1, at most length 1. Release: all back
// to idle. Each frame the stick's direction, else the keys' direction, goes to the character,
// and the base trails a handle more than 125 units away.
#include "game/input/VirtualJoystick.h"

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/characters/PlayerController.h"

void VirtualJoystick::SetPlayer(PlayerController* player) { currPlayer = player; }

void VirtualJoystick::OnCreate() {
    for (engine::GameObject* o = &gameObject(); o; o = o->parent()) {
        if (engine::Canvas* found = o->GetComponent<engine::Canvas>()) {
            canvas = found;
            break;
        }
    }
    if (engine::RectTransform* base = joystickBackground.get()) base->gameObject().SetActive(false);
}

bool VirtualJoystick::PressHitsWorldBall(engine::Vector2 screenPosition) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(screenPosition));
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(engine::Vector2(ray.origin), engine::Vector2(ray.direction), engine::Mathf::Infinity,
                                   engine::LayerMask::GetMask("MysticalScent"));
    return hit && hit.gameObject() && hit.gameObject()->CompareTag("WorldBall");
}

void VirtualJoystick::OnPointerDown(engine::PointerEventData& eventData) {
    if (PressHitsWorldBall(eventData.position)) return;
    engine::Canvas* area = canvas.get();
    engine::RectTransform* base = joystickBackground.get();
    if (!area || !base) return;
    const engine::RectTransform* areaRect = area->GetComponent<engine::RectTransform>();
    if (!areaRect) return;
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*areaRect, eventData.position,
                                                                          eventData.pressEventCamera, local))
        return;
    base->SetAnchoredPosition(local);
    base->gameObject().SetActive(true);
    isActive = true;
    OnDrag(eventData);
}

void VirtualJoystick::OnDrag(engine::PointerEventData& eventData) {
    if (!isActive) return;
    engine::RectTransform* base = joystickBackground.get();
    if (!base) return;
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*base, eventData.position,
                                                                          eventData.pressEventCamera, local))
        return;
    position = local;
    if (engine::RectTransform* handle = joystickHandle.get()) handle->SetAnchoredPosition(position);
    const engine::Rect size = base->rect();
    // A base without size gives no deflection rather than an infinite one.
    const float x = size.width > 0 ? 2 * position.x / size.width : 0;
    const float y = size.height > 0 ? 2 * position.y / size.height : 0;
    inputVector = engine::Vector3(x, y, 0);
    if (inputVector.magnitude() > 1) inputVector = inputVector.normalized();
}

void VirtualJoystick::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    inputVector = engine::Vector3::zero;
    if (engine::RectTransform* handle = joystickHandle.get()) handle->SetAnchoredPosition(engine::Vector2::zero);
    if (engine::RectTransform* base = joystickBackground.get()) base->gameObject().SetActive(false);
    isActive = false;
}

void VirtualJoystick::OnUpdate() {
    keyMoveX = engine::Input::GetAxis("Horizontal");
    keyMoveY = engine::Input::GetAxis("Vertical");
    finalDirection = engine::Vector3::zero;
    if (keyMoveX != 0 || keyMoveY != 0) finalDirection = engine::Vector3(keyMoveX, 0, keyMoveY);
    PlayerController* player = currPlayer.get();
    if (player && inputVector.magnitude() > 0) finalDirection = engine::Vector3(inputVector.x, 0, inputVector.y);
    if (player) player->Move(finalDirection.normalized());
    DealPos();
}

void VirtualJoystick::DealPos() {
    if (!isActive) return;
    engine::RectTransform* base = joystickBackground.get();
    engine::RectTransform* handle = joystickHandle.get();
    if (!base || !handle) return;
    engine::Transform& handleNode = handle->transform();
    if (handleNode.localPosition().magnitude() <= TrailDistance) return;
    // The handle keeps its place on the screen while the base moves towards it.
    const engine::Vector3 handleWorld = handleNode.position();
    engine::Transform& baseNode = base->transform();
    const float t = engine::Mathf::Clamp(engine::Time::deltaTime() * TrailRate, 0.0f, 1.0f);
    baseNode.SetPosition(engine::Vector3::Lerp(baseNode.position(), handleWorld, t));
    handleNode.SetPosition(handleWorld);
}
