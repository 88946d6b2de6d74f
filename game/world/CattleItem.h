#pragma once
// The cow: eats the grass laid in its trough over EatTime seconds while the grass shrinks away,
// and starts one milk unit on its milk spots when it begins to eat.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
}
class GrassItem;
class MilkItem;

class CattleItem : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    float EatTime = 10;
    engine::Ref<GrassItem> currGrass;
    engine::Ref<MilkItem> currMilkItem;
    float t = 0;  // eating time left

    template <class V>
    void Fields(V& v) {
        v("EatTime", EatTime);
        v("currMilkItem", currMilkItem);
        v("currGrass", currGrass);
        v("t", t);
    }

    // Starts eating the grass in that trough and schedules one milk unit.
    void StartEat(GrassItem& grassItem);

    void OnStart() override;
    void OnUpdate() override;

private:
    void SetEat(bool eating);
};
