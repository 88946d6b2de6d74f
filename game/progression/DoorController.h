#pragma once
// A door that stands open while at least one character tagged "Player" is inside its trigger.
// Its animator gets the bool "isOpen". A door with bIsUnlock false ignores everyone until its
// area's pad calls Unlock().
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}

class DoorController : public engine::Component {
public:
    engine::Ref<engine::Animator> doorAnimator;
    bool bIsUnlock = true;
    int32_t objectsInTrigger = 0;  // "Player" colliders inside

    template <class V>
    void Fields(V& v) {
        v("doorAnimator", doorAnimator);
        v("bIsUnlock", bIsUnlock);
        v("objectsInTrigger", objectsInTrigger);
    }

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Unlock();

private:
    void SetOpen(bool open);
};
