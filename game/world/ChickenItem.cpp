// Chicken pen timer: counts down by frame time x CattleCount; each time it runs out it restarts
// at milkTime and every section, in list order, produces one chicken. The timer runs for as long
// as the pen exists once started; a milkTime of 0 or less stops it after the first round.
#include "game/world/ChickenItem.h"

#include "engine/time/Time.h"
#include "game/world/ChickenSectionItem.h"

void ChickenItem::Plant() { DelayProductChicken(); }

void ChickenItem::DelayProductChicken() {
    CattleCount = 1;
    t = milkTime;
}

void ChickenItem::OnUpdate() {
    if (t <= 0) return;
    t -= engine::Time::deltaTime() * static_cast<float>(CattleCount);
    if (t > 0) return;
    DelayProductChicken();
    for (const auto& entry : List_ChickenSectionItems) {
        if (ChickenSectionItem* section = entry.get()) section->StartProductChicken();
    }
}
