#pragma once
// A feeding trough beside a cow (a child node of it): a character that carries exactly one grass
// unit and nothing else lays it in the empty trough, and the cow starts eating.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class FruitItem;
class PlayerController;

class GrassItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> guideArrow;
    bool bHaveGrass = false;
    engine::Ref<engine::Transform> Tranf_GrassPos;
    engine::Ref<FruitItem> currGrass;
    bool bIsGuide = false;

    template <class V>
    void Fields(V& v) {
        v("guideArrow", guideArrow);
        v("bHaveGrass", bHaveGrass);
        v("Tranf_GrassPos", Tranf_GrassPos);
        v("currGrass", currGrass);
        v("bIsGuide", bIsGuide);
    }

    // The trough is empty again: the grass unit is destroyed.
    void RemoveCurrGrass();
    // Makes the trough the current guide goal.
    void SetGuideTarget();

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine SendGrass(engine::Ref<PlayerController> player);
};
