/*
 * Copies the camera's heading each frame but drops its vertical part, so a camera looking down
 * does not tilt the object; without a camera the rotation stays.
 */
#include "game/characters/FaceCameraYAxis.h"

#include "engine/camera/Camera.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"

void FaceCameraYAxis::OnStart() {
    if (!mainCamera) mainCamera = engine::Camera::main();
}

void FaceCameraYAxis::OnUpdate() {
    engine::Camera* camera = mainCamera.get();
    if (!camera) return;
    engine::Vector3 f = camera->transform().forward();
    f.y = 0;
    transform().SetRotation(engine::Quaternion::LookRotation(f.normalized(), engine::Vector3::up));
}
