#pragma once
// A cow's milk spots: each time the cow starts eating, one milk unit is scheduled for the lowest
// free spot and appears milkTime seconds later. Characters collect milk like crop units; spots
// are refilled only by milking (auto-create is expected off in the scene).
#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/world/CropItem.h"

class MilkItem : public CropItem {
public:
    float milkTime = 10;
    int32_t CattleCount = 0;  // countdown rate, set to 1 at every start
    // Spot i is reserved: from the moment its milk is scheduled until the milk is handed over.
    std::vector<bool> List_PosUsed;

    template <class V>
    void Fields(V& v) {
        CropItem::Fields(v);
        v("milkTime", milkTime);
        v("CattleCount", CattleCount);
        v("List_PosUsed", List_PosUsed);
    }

    // Reserves the lowest free spot and produces a milk unit on it milkTime seconds from now;
    // nothing when every spot is reserved.
    void StartMilk();
    // The ordinary hand-over, then the handed spots become free and empty.
    void CropToPlayer(PlayerController& player) override;

    void OnStart() override;

private:
    engine::Routine MilkCountdown(size_t spot);
    void ProductMilk(size_t spot);
    void SizePosUsed();
};
