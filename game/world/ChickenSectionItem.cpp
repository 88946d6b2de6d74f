// Chicken pen section. An entry of List_FruitItemPrefabs holds a chicken only while its spot is
// reserved; List_PosUsed is true from the chicken's creation until it is handed over.
#include "game/world/ChickenSectionItem.h"

#include <algorithm>

#include "game/characters/PlayerController.h"
#include "game/world/FruitItem.h"

void ChickenSectionItem::OnStart() {
    CropItem::OnStart();
    SizePosUsed();
}

void ChickenSectionItem::SizePosUsed() {
    if (List_PosUsed.size() < List_FruitPoss.size()) List_PosUsed.resize(List_FruitPoss.size(), false);
}

void ChickenSectionItem::StartProductChicken() {
    SizePosUsed();
    const auto free = std::find(List_PosUsed.begin(), List_PosUsed.end(), false);
    if (free == List_PosUsed.end()) return;  // the section is full
    const auto s = static_cast<size_t>(free - List_PosUsed.begin());
    ConfCropData row;
    if (!LoadCropRow(ID, row)) return;
    if (List_FruitItemPrefabs.size() <= s) List_FruitItemPrefabs.resize(s + 1);
    List_FruitItemPrefabs[s] = CreateFruit(s, ID, row, true);
    // A spot whose chicken could not be made (a logged content mistake) stays free.
    List_PosUsed[s] = static_cast<bool>(List_FruitItemPrefabs[s]);
}

void ChickenSectionItem::CropToPlayer(PlayerController& player) {
    const std::vector<engine::Ref<engine::Transform>> slots = player.GetFruitPos();
    player.SetCarry();
    player.ResetGetFruitCount();
    getIndexs.clear();

    std::vector<size_t> picked;
    for (size_t i = List_FruitItemPrefabs.size(); i-- > 0 && picked.size() < slots.size();) {
        const FruitItem* unit = List_FruitItemPrefabs[i].get();
        if (unit && unit->GetIsPlantFinish()) picked.push_back(i);
    }
    std::reverse(picked.begin(), picked.end());

    for (size_t k = 0; k < picked.size(); ++k) {
        engine::Transform* slot = slots[k].get();
        if (!slot) break;
        const size_t spot = picked[k];
        FruitItem& unit = *List_FruitItemPrefabs[spot];
        player.AddGetFruitCount();
        getIndexs.push_back(static_cast<int32_t>(spot));
        unit.transform().SetParent(slot, true);
        SendToSlot(unit, *slot, player);
    }
    for (int32_t e : getIndexs) {
        const auto spot = static_cast<size_t>(e);
        if (spot < List_PosUsed.size()) List_PosUsed[spot] = false;
        List_FruitItemPrefabs[spot] = nullptr;
    }
}
