#include "engine/camera/CameraRig.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {

VirtualCamera* FollowCamera::ActiveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* candidate : gameObject().world().FindObjectsOfType<VirtualCamera>()) {
        if (!candidate->enabled() || !candidate->Follow) continue;
        if (!best || candidate->priority > best->priority) best = candidate;
    }
    return best;
}

void FollowCamera::OnStart() { Place(true); }

void FollowCamera::OnLateUpdate() { Place(false); }

void FollowCamera::Place(bool snap) {
    VirtualCamera* virtualCamera = ActiveVirtualCamera();
    Transform* target = virtualCamera ? virtualCamera->Follow.get() : follow.get();
    if (!target) return;
    const Vector3 wanted = target->position() + (virtualCamera ? virtualCamera->offset : offset);
    Vector3 now = transform().position();
    if (snap || smoothTime <= 0) {
        now = wanted;
    } else {
        // Frame-rate independent easing towards the wanted place.
        const float keep = std::exp(-Time::deltaTime() / smoothTime);
        now = wanted + (now - wanted) * keep;
    }
    transform().SetPosition(now);
    transform().LookAt(target->position());
}

void RegisterCameraRigComponents() {
    ComponentRegistry::Register<FollowCamera>("FollowCamera");
    ComponentRegistry::Register<VirtualCamera>("VirtualCamera");
}

}  // namespace engine
