#pragma once
// A camera: where the world is seen from, for the renderer and for turning screen points into
// rays. It looks along its transform's forward (+z), with its up (+y) towards the top of the
// screen. Screen positions are in pixels with the origin at the bottom left of engine::Screen;
// the aspect ratio is the screen's.
#include <cstdint>

#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, in degrees (perspective)
    float orthographicSize = 5.0f;  // half the view's height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    template <class V>
    void Fields(V& v) {
        v("orthographic", orthographic);
        v("fieldOfView", fieldOfView);
        v("orthographicSize", orthographicSize);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
    }

    // The first enabled camera, in creation order, on an active object tagged "MainCamera"; null
    // when there is none.
    static Camera* main();

    // Screen width over height (1 for an empty screen).
    float aspect() const;
    // The ray from the near plane through a screen point (z is ignored).
    Ray ScreenPointToRay(Vector3 screenPosition) const;
    // Pixels, and in z the distance in front of the camera along its forward (negative: behind).
    Vector3 WorldToScreenPoint(Vector3 worldPosition) const;
    // The world point at a screen point, z world units in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screenPosition) const;

    void OnCreate() final;
    void OnEnable() final;
    void OnDisable() final;

private:
    // The camera-space point (before distance scaling) a screen point maps to, at depth 1.
    Vector3 ViewDirection(Vector3 screenPosition) const;
    uint64_t order_ = 0;
    friend class CameraRegistry;
};

// Makes "Camera" available to scene and template files (idempotent).
void RegisterCameraComponents();

}  // namespace engine
