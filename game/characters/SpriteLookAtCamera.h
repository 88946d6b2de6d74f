#pragma once
// Turns an object fully towards the camera, its forward pointing away from it, so a flat sprite
// shows its face to the camera.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
}

class SpriteLookAtCamera : public engine::Component {
public:
    // Left empty in the scene, it becomes the main camera when the object starts.
    engine::Ref<engine::Camera> mainCamera;

    template <class V>
    void Fields(V& v) {
        v("mainCamera", mainCamera);
    }

    void OnStart() override;
    void OnUpdate() override;
};
