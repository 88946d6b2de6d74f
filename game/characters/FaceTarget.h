#pragma once
// The guide arrow under a character: lies flat at a fixed distance from the character's centre,
// on the line towards the current guide goal, and points at it. No goal hides it.
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}

class FaceTarget : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> arrowImage;
    float distance = 0.4f;
    engine::Vector3 direction;
    engine::Vector3 parentDirection;
    float angle = 0;

    template <class V>
    void Fields(V& v) {
        v("target", target);
        v("arrowImage", arrowImage);
        v("distance", distance);
        v("direction", direction);
        v("parentDirection", parentDirection);
        v("angle", angle);
    }

    void SetTarget(engine::Transform* dirTarget);

    void OnUpdate() override;

private:
    // What the arrow was last placed from; while none of it changes, the arrow already lies
    // where it would be placed again.
    const engine::Transform* placedFor_ = nullptr;
    float placedDistance_ = 0;
    uint64_t goalPose_ = 0;
    uint64_t arrowPose_ = 0;
};
