// Cash desk.
//
// What it guarantees: the queue holds one customer per position and, after anyone leaves, has no
// gaps from the head; customers keep their order when moved up. The desk serves only through the
// cashier it took over by trigger contact (the first one in; a later one only by entering again).
// What it assumes: customers claim positions on arrival, only when every earlier one is held.
// Its data: per standing point its customer; the current cashier.
#include "game/characters/CashDeskItem.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "game/characters/Cashier.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/PlayerController.h"
#include "game/characters/RoleManager.h"
#include "game/core/DebugTool.h"
#include "game/data/UserDataManager.h"
#include "game/progression/AreaManager.h"
#include "game/progression/EmployItem.h"
#include "game/world/GoldSpawner.h"

namespace {
bool InRange(int32_t index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }
}  // namespace

void CashDeskItem::Unlock() {
    bIsUnlock = true;
    List_UsedChara.assign(LineupPos.size(), nullptr);
    ::EmployItem* pad = EmployItem.get();
    if (!pad) return;
    pad->Init();
    if (::Cashier* cashier = pad->Cashier.get()) {
        Cashier = cashier;
        pad->RefreshCashierSpeed();
    }
}

int32_t CashDeskItem::GetLineupPos() const {
    for (size_t i = 0; i < List_UsedChara.size(); ++i) {
        if (!List_UsedChara[i]) return static_cast<int32_t>(i);
    }
    return -1;
}

engine::Transform* CashDeskItem::GetLinePosTrans(int32_t index) const {
    if (!InRange(index, LineupPos.size())) return nullptr;
    return LineupPos[static_cast<size_t>(index)].get();
}

bool CashDeskItem::GetPosAvaiable(int32_t posIndex) const {
    if (!InRange(posIndex, List_UsedChara.size())) return false;
    return !List_UsedChara[static_cast<size_t>(posIndex)];
}

bool CashDeskItem::GetPrePosAvailable(int32_t posIndex) const {
    for (int32_t i = 0; i < posIndex && static_cast<size_t>(i) < List_UsedChara.size(); ++i) {
        if (!List_UsedChara[static_cast<size_t>(i)]) return true;
    }
    return false;
}

void CashDeskItem::SetPosChara(int32_t posIndex, CharacterMovement* chara) {
    if (!InRange(posIndex, List_UsedChara.size())) return;
    List_UsedChara[static_cast<size_t>(posIndex)] = chara;
}

void CashDeskItem::AddProductCoin(int32_t coinCount) {
    if (::GoldSpawner* pile = GoldSpawner.get()) pile->SpawnGold(coinCount);
}

void CashDeskItem::LeavePos(int32_t posIndex) {
    SetPosChara(posIndex, nullptr);
    ResetLine(posIndex);
}

void CashDeskItem::ResetLine(int32_t posIndex) {
    if (posIndex < 0) posIndex = 0;
    int32_t total = 0;
    for (const auto& chara : List_UsedChara) {
        if (chara) ++total;
    }
    int32_t k = posIndex;
    for (size_t j = static_cast<size_t>(posIndex); j < List_UsedChara.size(); ++j) {
        CharacterMovement* chara = List_UsedChara[j].get();
        if (!chara) continue;
        SetPosChara(k, chara);
        chara->MoveToCashPos(*this, k);
        ++k;
    }
    DebugTool::Log(DebugType::Npc, "ResetLine:" + std::to_string(posIndex) + "totalCount" + std::to_string(total));
    // Free what lies behind the last position handed out. (Counting from the number of holders
    // would also free moved-up customers when a gap sits in front of posIndex.)
    for (size_t j = static_cast<size_t>(k); j < List_UsedChara.size(); ++j) List_UsedChara[j] = nullptr;
}

void CashDeskItem::SetGuideTarget() {
    bIsGuide = true;
    if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(true);
    RoleManager::Instance().SetPlayerMoveTarget(&transform());
}

void CashDeskItem::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (::Cashier* cashier = object.GetComponent<::Cashier>(); cashier && !Cashier) Cashier = cashier;
    if (!bIsGuide || !object.CompareTag("Player") || !object.GetComponent<PlayerController>()) return;
    UserDataManager::Instance().AddGuideIndex();
    if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(false);
    AreaManager::Instance().RefreshGuideIndex();
    bIsGuide = false;
}

void CashDeskItem::OnTriggerExit(engine::Collider& other) {
    ::Cashier* cashier = other.gameObject().GetComponent<::Cashier>();
    if (cashier && Cashier == cashier) Cashier = nullptr;
}
