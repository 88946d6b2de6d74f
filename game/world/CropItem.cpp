// Crop plot.
//
// What it guarantees:
// - Entry i of List_FruitItemPrefabs is the unit on spot i. Filling the spots replaces whatever
//   stood on them, so planting again never stacks a second unit on a spot.
// - A contact is ignored unless the other object is tagged "Player", the plot has something to
//   harvest and the object carries a PlayerController. Such a contact completes a pending guide
//   step even when the character is full.
// - A hand-over uses each free slot at most once, lowest spot first. A handed entry no longer
//   refers to the handed unit: it holds the regrowing replacement, or is emptied when the plot
//   does not regrow, so a unit already on a character is never handed a second time.
// What it assumes: units are created only here (and in the pens), as children of their spots.
// Content mistakes (a missing row or template) are logged with the plot's name and skipped.
#include "game/world/CropItem.h"

#include <exception>
#include <string>

#include "engine/app/Log.h"
#include "engine/content/InstantiateComponent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioManager.h"
#include "game/characters/PlayerController.h"
#include "game/characters/RoleManager.h"
#include "game/config/ConfigManager.h"
#include "game/core/DebugTool.h"
#include "game/data/UserDataManager.h"
#include "game/progression/AreaManager.h"
#include "game/world/FruitItem.h"

namespace {
constexpr float kFillDelay = 0.75f;
}  // namespace

void CropItem::Unlock() { Plant(); }

void CropItem::Plant() {
    ConfCropData row;
    if (!LoadCropRow(ID, row)) return;
    StartPlanting(row);
}

bool CropItem::LoadCropRow(int32_t cropID, ConfCropData& row) const {
    try {
        row = ConfigManager::Instance().LoadConfigData<ConfCropData>(cropID);
        return true;
    } catch (const std::exception& error) {
        engine::Log::Warn("CropItem",
                          gameObject().name() + ": crop row " + std::to_string(cropID) + ": " + error.what());
        return false;
    }
}

void CropItem::StartPlanting(const ConfCropData& confCropData) {
    currPlantCropData = confCropData;
    if (bUnlimit) return;
    StartRoutine(DelayChangePlantToStart());
}

engine::Routine CropItem::DelayChangePlantToStart() {
    co_await engine::WaitForSeconds{kFillDelay};
    ChangePlantToStart();
}

void CropItem::ChangePlantToStart() {
    for (const auto& old : List_FruitItemPrefabs) {
        FruitItem* unit = old.get();
        if (!unit) continue;
        // A unit still growing from its top anchor hangs below it: the anchor goes with it.
        engine::Transform* anchor = unit->transf_TopPos.get();
        const bool hanging = anchor && unit->transform().parent() == anchor;
        gameObject().world().Destroy(hanging ? anchor->gameObject() : unit->gameObject());
    }
    List_FruitItemPrefabs.assign(List_FruitPoss.size(), nullptr);
    for (size_t i = 0; i < List_FruitPoss.size(); ++i)
        List_FruitItemPrefabs[i] = CreateFruit(i, currPlantCropData.ID, currPlantCropData, false);
}

FruitItem* CropItem::CreateFruit(size_t spot, int32_t cropID, const ConfCropData& row, bool fullSize) {
    const std::string where = gameObject().name() + ": ";
    engine::Transform* spotNode = spot < List_FruitPoss.size() ? List_FruitPoss[spot].get() : nullptr;
    if (!spotNode) {
        engine::Log::Warn("CropItem", where + "List_FruitPoss[" + std::to_string(spot) + "] is missing");
        return nullptr;
    }
    if (cropID < 1 || static_cast<size_t>(cropID) > List_FruitItems.size() || List_FruitItems[cropID - 1].empty()) {
        engine::Log::Warn("CropItem", where + "List_FruitItems has no template for crop " + std::to_string(cropID));
        return nullptr;
    }
    const std::string field = "List_FruitItems[" + std::to_string(cropID - 1) + "]";
    FruitItem* unit =
        engine::InstantiateComponent<FruitItem>(gameObject().world(), List_FruitItems[cropID - 1],
                                                {gameObject().name(), field, "FruitItem"}, &spotNode->gameObject());
    if (!unit) return nullptr;
    engine::Transform& t = unit->transform();
    t.SetLocalPosition(engine::Vector3::zero);
    t.SetLocalRotation(engine::Quaternion::identity);
    t.SetLocalScale(fullSize ? engine::Vector3::one : engine::Vector3::zero);
    unit->Init(cropID, row);
    return unit;
}

bool CropItem::GetIsPlantFinish() const {
    if (bUnlimit) return true;
    for (const auto& entry : List_FruitItemPrefabs) {
        const FruitItem* unit = entry.get();
        if (unit && unit->GetIsPlantFinish() && !unit->bStartMove) return true;
    }
    return false;
}

void CropItem::SendToSlot(FruitItem& unit, engine::Transform& slot, PlayerController& player) {
    engine::Ref<PlayerController> carrier(player);
    engine::Ref<FruitItem> sent(unit);
    unit.MoveToTrans(slot, [carrier, sent] {
        if (PlayerController* p = carrier.get(); p && sent) p->GetFruit(*sent);
    });
}

void CropItem::CropToPlayer(PlayerController& player) {
    const std::vector<engine::Ref<engine::Transform>> slots = player.GetFruitPos();
    player.SetCarry();
    player.ResetGetFruitCount();
    getIndexs.clear();
    const bool isPlayerObject = player.gameObject().name() == "Player";
    size_t k = 0;
    for (size_t i = 0; i < List_FruitItemPrefabs.size() && k < slots.size(); ++i) {
        FruitItem* unit = List_FruitItemPrefabs[i].get();
        if (!unit || !unit->GetIsPlantFinish()) continue;
        engine::Transform* slot = slots[k].get();
        if (!slot) break;
        player.AddGetFruitCount();
        getIndexs.push_back(static_cast<int32_t>(i));
        unit->transform().SetParent(slot, true);
        if (isPlayerObject) AudioManager::Instance().PlayEffect("Effect_Pao", false);
        SendToSlot(*unit, *slot, player);
        ++k;
    }
    for (int32_t e : getIndexs) {
        const auto entry = static_cast<size_t>(e);
        List_FruitItemPrefabs[entry] =
            bIsAutoCreate ? CreateFruit(entry, currPlantCropData.ID, currPlantCropData, false) : nullptr;
    }
}

void CropItem::UnlimitToPlayer(PlayerController& player) {
    const std::vector<engine::Ref<engine::Transform>> slots = player.GetFruitPos();
    player.SetCarry();
    player.ResetGetFruitCount();
    engine::Transform* slot = slots.empty() ? nullptr : slots.front().get();
    if (!slot) return;
    FruitItem* unit = CreateFruit(0, currPlantCropData.ID, currPlantCropData, true);
    if (!unit) return;
    player.AddGetFruitCount();
    SendToSlot(*unit, *slot, player);
}

void CropItem::SetGuideTarget() {
    bIsGuide = true;
    if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(true);
    RoleManager::Instance().SetPlayerMoveTarget(&transform());
}

void CropItem::CompleteGuide() {
    if (!bIsGuide) return;
    // Cleared before the guide moves on, so a next step that names this item again stays set.
    bIsGuide = false;
    UserDataManager::Instance().AddGuideIndex();
    if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(false);
    AreaManager::Instance().RefreshGuideIndex();
}

void CropItem::OnStart() {
    if (bUnlimit) Plant();
}

void CropItem::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("Player") || !GetIsPlantFinish()) return;
    PlayerController* player = object.GetComponent<PlayerController>();
    if (!player) return;
    CompleteGuide();
    const bool full = player->GetMaxFruit();
    DebugTool::Log(DebugType::Plant, std::string("player.GetMaxFruit()") + (full ? "True" : "False"));
    if (full) return;
    if (!bUnlimit) {
        CropToPlayer(*player);
        return;
    }
    if (player->List_FruitItem.empty()) UnlimitToPlayer(*player);
}
