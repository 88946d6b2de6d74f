#pragma once
// The follow-camera rig: the main camera's object carries a FollowCamera that keeps it at a fixed
// offset from its follow target, looking at it. A VirtualCamera elsewhere in the scene takes over
// while its object is active and it has a follow target: the rig then follows that target with the
// virtual camera's own offset. Among several active virtual cameras the highest priority wins
// (the one created first on a tie). The rig moves in LateUpdate, after everything has walked.
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace engine {

class Transform;

class VirtualCamera : public Component {
public:
    Ref<Transform> Follow;
    Vector3 offset{-8, 11, -8};
    int priority = 10;

    template <class V>
    void Fields(V& v) {
        v("Follow", Follow);
        v("offset", offset);
        v("priority", priority);
    }

    VirtualCamera();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class VirtualCameraSet;
    uint64_t sequence_;  // creation order, the tie-break between equal priorities
};

// The virtual cameras enabled on active objects, in creation order: kept up to date by the
// cameras themselves, so the rig chooses among them without searching the world every frame.
class VirtualCameraSet : public WorldSystem {
public:
    static VirtualCameraSet& Of(World& world);
    void Step(Phase) override {}
    bool StepsIn(Phase) const override { return false; }
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    const std::vector<VirtualCamera*>& cameras() const { return cameras_; }

private:
    std::vector<VirtualCamera*> cameras_;
};

class FollowCamera : public Component {
public:
    Ref<Transform> follow;
    Vector3 offset{-8, 11, -8};
    // Seconds to close most of the distance to the wanted place; 0 snaps.
    float smoothTime = 0.15f;

    template <class V>
    void Fields(V& v) {
        v("follow", follow);
        v("offset", offset);
        v("smoothTime", smoothTime);
    }

    // The virtual camera in charge now, or null when the rig follows its own target.
    VirtualCamera* ActiveVirtualCamera() const;
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void Place(bool snap);
    mutable VirtualCameraSet* cameras_ = nullptr;
};

void RegisterCameraRigComponents();

}  // namespace engine
