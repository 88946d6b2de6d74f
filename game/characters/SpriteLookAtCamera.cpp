/*
 * Rebuilds the world rotation on every update, so movement of either side is followed; with no
 * camera the rotation stays as it was.
 */
#include "game/characters/SpriteLookAtCamera.h"

#include "engine/camera/Camera.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"

void SpriteLookAtCamera::OnStart() {
    if (!mainCamera) mainCamera = engine::Camera::main();
}

void SpriteLookAtCamera::OnUpdate() {
    engine::Camera* camera = mainCamera.get();
    if (!camera) return;
    // Camera at z -10, object at z 0: forward becomes +z.
    const engine::Vector3 away = transform().position() - camera->transform().position();
    transform().SetRotation(engine::Quaternion::LookRotation(away, engine::Vector3::up));
}
