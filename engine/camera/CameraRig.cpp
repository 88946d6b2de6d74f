/*
 * Moves its object after a target in each late update, letting an enabled virtual camera replace
 * both target and offset. Virtual cameras enter and leave a per-world set, which stays sorted by
 * creation number so that one scan settles priority and ties. Place does the moving for both
 * callers: OnStart jumps to the spot, OnLateUpdate eases towards it.
 */
#include "engine/camera/CameraRig.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
uint64_t NextCameraSequence() {
    static std::atomic<uint64_t> counter{0};
    // Relaxed order is enough: the numbers only have to be distinct and rising, and no other data
    // depends on them.
    return counter.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

VirtualCamera::VirtualCamera() : sequence_(NextCameraSequence()) {}

void VirtualCamera::OnEnable() { VirtualCameraSet::Of(gameObject().world()).Add(*this); }

void VirtualCamera::OnDisable() {
    if (auto* set = gameObject().world().GetSystem<VirtualCameraSet>()) set->Remove(*this);
}

// Removing a camera that is already gone does nothing, so this may follow OnDisable; it keeps a
// dead pointer out of the set.
void VirtualCamera::OnDestroy() { OnDisable(); }

VirtualCameraSet& VirtualCameraSet::Of(World& world) {
    if (auto* existing = world.GetSystem<VirtualCameraSet>()) return *existing;
    return world.AddSystem<VirtualCameraSet>();
}

void VirtualCameraSet::Add(VirtualCamera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) != cameras_.end()) return;
    // Inserts by creation number, not by time of enabling: with 1 and 4 listed, 3 goes between
    // them.
    auto at = std::upper_bound(cameras_.begin(), cameras_.end(), camera.sequence_,
                               [](uint64_t sequence, const VirtualCamera* c) { return sequence < c->sequence_; });
    cameras_.insert(at, &camera);
}

void VirtualCameraSet::Remove(VirtualCamera& camera) { std::erase(cameras_, &camera); }

VirtualCamera* FollowCamera::ActiveVirtualCamera() const {
    // Looked up once and kept, so the set must outlive this component's use of it.
    if (!cameras_) cameras_ = &VirtualCameraSet::Of(gameObject().world());
    VirtualCamera* best = nullptr;
    for (VirtualCamera* candidate : cameras_->cameras()) {
        if (!candidate->enabled() || !candidate->Follow) continue;
        // Strictly greater, so on a tie the earlier camera stays.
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
    // Turned after the move, so that it aims from the new position.
    transform().LookAt(target->position());
}

void RegisterCameraRigComponents() {
    ComponentRegistry::Register<FollowCamera>("FollowCamera");
    ComponentRegistry::Register<VirtualCamera>("VirtualCamera");
}

}  // namespace engine
