#pragma once
// Keeps an object upright and turned the way the camera looks (labels and bars over characters).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
}

class FaceCameraYAxis : public engine::Component {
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
