#pragma once
// One section of a chicken pen: chickens appear on its spots one at a time (the pen's timer
// asks), grow, wander, and are collected highest spot first.
#include <vector>

#include "game/world/CropItem.h"

class ChickenSectionItem : public CropItem {
public:
    // Spot i is reserved by a chicken (from its creation until it is handed over).
    std::vector<bool> List_PosUsed;

    template <class V>
    void Fields(V& v) {
        CropItem::Fields(v);
        v("List_PosUsed", List_PosUsed);
    }

    // Puts one chicken on the first free spot; nothing when every spot is reserved.
    void StartProductChicken();
    // Picks ripe chickens from the highest spot down, one per free carry slot, and hands them in
    // ascending spot order; their spots become free. Nothing regrows.
    void CropToPlayer(PlayerController& player) override;

    void OnStart() override;

private:
    // One flag per spot; spots added since keep their flags.
    void SizePosUsed();
};
