/*
 * Converts between screen pixels and world space for a camera, and finds a world's main camera.
 * Cameras enter and leave a per-world registry as they are enabled and disabled, and
 * Camera::main() scans that list. The conversions read the screen size and the transform on each
 * call, so a resize or a move counts at once. ScreenPointToRay and ScreenToWorldPoint both build
 * on ViewDirection, and WorldToScreenPoint undoes the same scaling; a change to one must be
 * matched in the other.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

// The enabled cameras of a world, so finding the main one walks cameras, not every object.
class CameraRegistry : public WorldSystem {
public:
    static CameraRegistry& Of(World& world) {
        // Created on first use by a camera; main() and OnDisable ask GetSystem instead, so they
        // never add a registry.
        if (CameraRegistry* existing = world.GetSystem<CameraRegistry>()) return *existing;
        return world.AddSystem<CameraRegistry>();
    }
    void Step(Phase) override {}
    bool StepsIn(Phase) const override { return false; }
    // Counts from 1, so 0 is left to a camera whose OnCreate has not run.
    uint64_t NextOrder() { return ++lastOrder_; }
    void Add(Camera& camera) {
        if (std::find(enabled_.begin(), enabled_.end(), &camera) == enabled_.end()) enabled_.push_back(&camera);
    }
    void Remove(Camera& camera) { std::erase(enabled_, &camera); }
    Camera* Main() const {
        Camera* best = nullptr;
        for (Camera* c : enabled_) {
            // Tested on each call, because a change of tag does not touch the list.
            if (!c->gameObject().activeInHierarchy() || !c->gameObject().CompareTag("MainCamera")) continue;
            // The list is in order of enabling: a camera switched off and on again moves to the
            // back but keeps its number, so the numbers are compared.
            if (!best || c->order_ < best->order_) best = c;
        }
        return best;
    }

private:
    std::vector<Camera*> enabled_;
    uint64_t lastOrder_ = 0;
};

namespace {

struct ScreenFrame {
    float width, height, aspect;
};

ScreenFrame CurrentScreen() {
    // At least one pixel each way, so the divisions by width and height stay finite.
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    return {w, h, w / h};
}

}  // namespace

Camera* Camera::main() {
    World* world = World::Current();
    if (!world) return nullptr;
    const CameraRegistry* registry = world->GetSystem<CameraRegistry>();
    return registry ? registry->Main() : nullptr;
}

void Camera::OnCreate() { order_ = CameraRegistry::Of(gameObject().world()).NextOrder(); }
void Camera::OnEnable() { CameraRegistry::Of(gameObject().world()).Add(*this); }
void Camera::OnDisable() {
    if (CameraRegistry* registry = gameObject().world().GetSystem<CameraRegistry>()) registry->Remove(*this);
}

float Camera::aspect() const { return CurrentScreen().aspect; }

Vector3 Camera::ViewDirection(Vector3 screenPosition) const {
    const ScreenFrame screen = CurrentScreen();
    // Pixels to -1..1 across the screen: x = 600 on a width of 800 gives 0.5.
    const float nx = 2.0f * screenPosition.x / screen.width - 1.0f;
    const float ny = 2.0f * screenPosition.y / screen.height - 1.0f;
    // Half the view's height at depth 1: about 0.577 for 60 degrees. The orthographic size holds
    // at any depth.
    const float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {nx * halfHeight * screen.aspect, ny * halfHeight, 1.0f};
}

Ray Camera::ScreenPointToRay(Vector3 screenPosition) const {
    const Transform& t = transform();
    const Quaternion rotation = t.rotation();
    const Vector3 view = ViewDirection(screenPosition);
    if (orthographic) {
        const Vector3 local{view.x, view.y, nearClipPlane};
        // Orthographic rays are parallel: the screen point shifts the origin, not the direction.
        return Ray(t.position() + rotation * local, rotation * Vector3::forward);
    }
    // The view vector has z = 1, so scaling it by the near distance lands on the near plane. Off
    // the centre it is longer than 1.
    return Ray(t.position() + rotation * (view * nearClipPlane), rotation * view);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPosition) const {
    const Transform& t = transform();
    const Vector3 view = ViewDirection(screenPosition);
    // In perspective x and y grow with depth, so z = 0 gives the camera's own position for any
    // pixel.
    const Vector3 local = orthographic ? Vector3{view.x, view.y, screenPosition.z} : view * screenPosition.z;
    return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPosition) const {
    const Transform& t = transform();
    const Vector3 local = Quaternion::Inverse(t.rotation()) * (worldPosition - t.position());
    const ScreenFrame screen = CurrentScreen();
    float sx, sy;
    if (orthographic) {
        sx = local.x / (orthographicSize * screen.aspect);
        sy = local.y / orthographicSize;
    } else {
        const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        // A point in the camera's own plane has no projection; keep the numbers finite.
        const float depth = std::fabs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
        sx = local.x / (depth * halfHeight * screen.aspect);
        sy = local.y / (depth * halfHeight);
    }
    // Returns the true depth, not the adjusted one. Behind a perspective camera the negative depth
    // mirrors x and y, so check z before using them.
    return {(sx + 1.0f) * 0.5f * screen.width, (sy + 1.0f) * 0.5f * screen.height, local.z};
}

void RegisterCameraComponents() { ComponentRegistry::Register<Camera>("Camera"); }

}  // namespace engine
