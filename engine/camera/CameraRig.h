#pragma once
// The follow-camera rig: the main camera's object carries a FollowCamera that keeps it at a fixed
// offset from its follow target, looking at it. A VirtualCamera elsewhere in the scene takes over
// while its object is active and it has a follow target: the rig then follows that target with the
// virtual camera's own offset. Among several active virtual cameras the highest priority wins
// (the one created first on a tie). The rig moves in LateUpdate, after everything has walked.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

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
};

void RegisterCameraRigComponents();

}  // namespace engine
