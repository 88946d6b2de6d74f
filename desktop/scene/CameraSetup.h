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

private:
    engine::Ref<engine::FollowCamera> added_;
};

// View and projection of a camera for a viewport of that aspect (width / height).
Matrix4 ViewMatrix(const engine::Camera& camera);
Matrix4 ProjectionMatrix(const engine::Camera& camera, float aspect);

}  // namespace desktop
