// Eating: t counts down from EatTime by frame time; meanwhile the grass unit's scale is
// t / EatTime (never below 0). When t reaches 0 the grass is removed from the trough, which then
// accepts new grass.
#include "game/world/CattleItem.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/world/FruitItem.h"
#include "game/world/GrassItem.h"
#include "game/world/MilkItem.h"

void CattleItem::OnStart() { animator = gameObject().GetComponent<engine::Animator>(); }

void CattleItem::SetEat(bool eating) {
    if (engine::Animator* a = animator.get()) a->SetBool("Eat", eating);
}

void CattleItem::StartEat(GrassItem& grassItem) {
    if (MilkItem* milk = currMilkItem.get()) milk->StartMilk();
    currGrass = grassItem;
    SetEat(true);
    t = EatTime;
}

void CattleItem::OnUpdate() {
    if (t <= 0) return;
    t -= engine::Time::deltaTime();
    GrassItem* trough = currGrass.get();
    FruitItem* grass = trough ? trough->currGrass.get() : nullptr;
    if (grass) {
        const float s = (t > 0 && EatTime > 0) ? t / EatTime : 0;
        grass->transform().SetLocalScale({s, s, s});
    }
    if (t > 0) return;
    if (trough) trough->RemoveCurrGrass();
    SetEat(false);
}
