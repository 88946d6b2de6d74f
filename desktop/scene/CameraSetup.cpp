/*
 * Finds or creates the main camera, keeps a follow rig on it, and turns a camera's settings into
 * view and projection matrices. Frame runs Ensure first, then writes the rig's offset from a
 * remembered base, so the stretch for narrow screens does not build up from frame to frame.
 */
#include "desktop/scene/CameraSetup.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/scene/World.h"

namespace desktop {

engine::Camera* CameraSetup::Ensure(engine::World& world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::GameObject& object = world.CreateObject("Main Camera");
        object.SetTag("MainCamera");
        object.transform().SetPosition(kFollowOffset);
        object.transform().LookAt(engine::Vector3::zero);
        camera = &object.AddComponent<engine::Camera>();
        camera->fieldOfView = 40;
    }
    engine::GameObject& cameraObject = camera->gameObject();
    if (!added_ && !cameraObject.GetComponent<engine::FollowCamera>()) {
        engine::FollowCamera& rig = cameraObject.AddComponent<engine::FollowCamera>();
        rig.offset = kFollowOffset;
        added_ = &rig;
    }
    engine::FollowCamera* rig = added_.get();
    if (rig && !rig->follow) {
        if (engine::GameObject* player = world.Find("Player")) rig->follow = &player->transform();
    }
    return camera;
}

void CameraSetup::Frame(engine::World& world, float aspect) {
    engine::Camera* camera = Ensure(world);
    engine::FollowCamera* rig = camera->gameObject().GetComponent<engine::FollowCamera>();
    if (!rig) return;
    // The base is read only when the camera carries a rig not framed before; reading it every
    // frame would stretch an offset that is already stretched.
    if (framed_.get() != rig) {
        framed_ = rig;
        baseOffset_ = rig->offset;
    }
    rig->offset = FramedOffset(baseOffset_, aspect);
}

engine::Vector3 FramedOffset(engine::Vector3 base, float aspect) {
    // The negated test also sends a NaN aspect back with the base. At an aspect of 8:9, half of
    // 16:9, the offset doubles: (-8, 11, -8) becomes (-16, 22, -16).
    if (!(aspect > 0) || aspect >= kLandscapeAspect) return base;
    // With the vertical field of view fixed, the width seen at the target grows with the distance.
    return base * (kLandscapeAspect / aspect);
}

Matrix4 ViewMatrix(const engine::Camera& camera) {
    const engine::Transform& t = camera.transform();
    return Matrix4::View(t.position(), t.rotation());
}

Matrix4 ProjectionMatrix(const engine::Camera& camera, float aspect) {
    if (camera.orthographic)
        return Matrix4::Orthographic(camera.orthographicSize, aspect, camera.nearClipPlane, camera.farClipPlane);
    return Matrix4::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
}

}  // namespace desktop
