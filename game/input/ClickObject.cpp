/*
 * Turns the start of a touch into a ray from the main camera and logs the name of the object it
 * meets. OnUpdate is a chain of early returns: without a new touch, a main camera or a hit, the
 * frame ends with nothing logged.
 */
#include "game/input/ClickObject.h"

#include <string>

#include "engine/app/Log.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "game/world/CropItem.h"

void ClickObject::OnUpdate() {
    if (engine::Input::touchCount() < 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    // A finger held down passes here only in the frame its touch begins, so one tap logs once.
    if (touch.phase != engine::TouchPhase::Began) return;
    // A tap on the interface (a panel, a button) is the interface's, not the world's beneath it.
    if (engine::EventSystem::Of(gameObject().world()).Raycast(touch.position)) return;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Vector3(touch.position)), hit)) return;
    const engine::GameObject* object = hit.gameObject();
    if (!object) return;
    const std::string& name = object->name();
    engine::Log::Info("Touched on: " + name);
    engine::Log::Info("You interacted with " + name);
    if (object->GetComponent<CropItem>()) engine::Log::Info("You interacted with cropItem");
}
