#pragma once
// A chicken pen's controller: once its area opens, every milkTime seconds each of its sections
// puts one new chicken on its first free spot.
#include <cstdint>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/world/CropItem.h"

class ChickenSectionItem;

class ChickenItem : public CropItem {
public:
    std::vector<engine::Ref<ChickenSectionItem>> List_ChickenSectionItems;
    float milkTime = 10;
    int32_t CattleCount = 0;  // countdown rate, 1 once the timer runs
    float t = 0;              // seconds left; the timer runs while above 0

    template <class V>
    void Fields(V& v) {
        CropItem::Fields(v);
        v("List_ChickenSectionItems", List_ChickenSectionItems);
        v("milkTime", milkTime);
        v("CattleCount", CattleCount);
        v("t", t);
    }

    // Starts the production timer (instead of planting spots).
    void Plant() override;
    void DelayProductChicken();

    void OnUpdate() override;
};
