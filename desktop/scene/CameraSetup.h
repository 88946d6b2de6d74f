#pragma once
// The camera the front-end draws from. The scene's main camera (engine::Camera::main()) is used
// as it is when a FollowCamera rig sits on it. Otherwise the front-end adds a rig that follows
// the object named "Player" from the isometric offset the character's 45° heading calls for
// (the camera looks along +x+z), and creates a main camera first if the scene has none.
#include "desktop/scene/Matrix4.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class FollowCamera;
class World;
}  // namespace engine

namespace desktop {

inline constexpr engine::Vector3 kFollowOffset{-8, 11, -8};

class CameraSetup {
public:
    // Run once after the scene is loaded and then every frame (cheap): it binds the rig it added
    // to the "Player" once such an object exists. Returns the main camera (never null after the
    // first call while the world lives).
    engine::Camera* Ensure(engine::World& world);

    // The rig this class added, if any (null when the scene brought its own).
    engine::FollowCamera* addedRig() const { return added_.get(); }

    // Keeps the world width of the landscape view on a narrower screen: the follow rig's offset
    // (as the scene or this class set it) is stretched by how much narrower the screen is than
    // 16:9, so the camera moves back along its line of sight and the character stays centred.
    void Frame(engine::World& world, float aspect);

private:
    engine::Ref<engine::FollowCamera> added_;
    engine::Ref<engine::FollowCamera> framed_;
    engine::Vector3 baseOffset_;
};

inline constexpr float kLandscapeAspect = 16.0f / 9.0f;
// The follow offset that shows, at `aspect`, the world width `base` shows at 16:9.
engine::Vector3 FramedOffset(engine::Vector3 base, float aspect);

// View and projection of a camera for a viewport of that aspect (width / height).
Matrix4 ViewMatrix(const engine::Camera& camera);
Matrix4 ProjectionMatrix(const engine::Camera& camera, float aspect);

}  // namespace desktop
