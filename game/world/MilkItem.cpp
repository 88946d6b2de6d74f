// Milk spots. Each scheduled unit has its own countdown (several may run at once, one per
// reserved spot), stepped once per frame by frame time x CattleCount.
#include "game/world/MilkItem.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "game/characters/PlayerController.h"
#include "game/world/FruitItem.h"

void MilkItem::OnStart() {
    CropItem::OnStart();
    SizePosUsed();
}

void MilkItem::SizePosUsed() {
    if (List_PosUsed.size() < List_FruitPoss.size()) List_PosUsed.resize(List_FruitPoss.size(), false);
}

void MilkItem::StartMilk() {
    CattleCount = 1;
    SizePosUsed();
    const auto free = std::find(List_PosUsed.begin(), List_PosUsed.end(), false);
    if (free == List_PosUsed.end()) return;  // every spot is reserved: no milk this time
    const auto s = static_cast<size_t>(free - List_PosUsed.begin());
    List_PosUsed[s] = true;
    StartRoutine(MilkCountdown(s));
}

engine::Routine MilkItem::MilkCountdown(size_t spot) {
    float remaining = milkTime;
    while (remaining > 0) {
        co_await engine::WaitFrame{};
        remaining -= engine::Time::deltaTime() * static_cast<float>(CattleCount);
    }
    ProductMilk(spot);
}

void MilkItem::ProductMilk(size_t spot) {
    if (spot >= List_FruitPoss.size()) return;
    ConfCropData row;
    FruitItem* unit = LoadCropRow(ID, row) ? CreateFruit(spot, ID, row, true) : nullptr;
    if (!unit) {
        // A logged content mistake: free the spot rather than keep it reserved for ever.
        List_PosUsed[spot] = false;
        return;
    }
    if (List_FruitItemPrefabs.size() <= spot) List_FruitItemPrefabs.resize(spot + 1);
    List_FruitItemPrefabs[spot] = unit;
}

void MilkItem::CropToPlayer(PlayerController& player) {
    CropItem::CropToPlayer(player);
    for (int32_t e : getIndexs) {
        const auto spot = static_cast<size_t>(e);
        if (spot < List_PosUsed.size()) List_PosUsed[spot] = false;
        if (spot < List_FruitItemPrefabs.size()) List_FruitItemPrefabs[spot] = nullptr;
    }
}
