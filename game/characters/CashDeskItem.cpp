// Cash desk.
//
// What it guarantees: the queue holds one customer per position and, after anyone leaves, has no
// gaps from the head; customers keep their order when moved up. The desk serves only through the
// cashier it took over by trigger contact (the first one in; a later one only by entering again).
// What it assumes: customers claim positions on arrival, only when every earlier one is held.
// Its data: per standing point its customer; the current cashier.
#include "game/characters/CashDeskItem.h"

#include <algorithm>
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
    List_UsedChara.Reset(LineupPos.size());
    ::EmployItem* pad = EmployItem.get();
    if (!pad) return;
    pad->Init();
    if (::Cashier* cashier = pad->Cashier.get()) {
        Cashier = cashier;
        pad->RefreshCashierSpeed();
    }
}

int32_t CashDeskItem::GetLineupPos() const { return List_UsedChara.FirstFree(); }

engine::Transform* CashDeskItem::GetLinePosTrans(int32_t index) const {
    if (!InRange(index, LineupPos.size())) return nullptr;
    return LineupPos[static_cast<size_t>(index)].get();
}

bool CashDeskItem::GetPosAvaiable(int32_t posIndex) const { return List_UsedChara.IsFree(posIndex); }

bool CashDeskItem::GetPrePosAvailable(int32_t posIndex) const { return List_UsedChara.AnyFreeBefore(posIndex); }

// Every change of hands goes through here, the move-ups of ResetLine too: the seekers hear of each.
void CashDeskItem::SetPosChara(int32_t posIndex, CharacterMovement* chara) {
    List_UsedChara.Set(posIndex, chara);
    TellSeekers();
}

void CashDeskItem::AddProductCoin(int32_t coinCount) {
    if (::GoldSpawner* pile = GoldSpawner.get()) pile->SpawnGold(coinCount);
}

void CashDeskItem::LeavePos(int32_t posIndex) {
    SetPosChara(posIndex, nullptr);
    ResetLine(posIndex);
}

void CashDeskItem::ResetLine(int32_t posIndex) {
    const int32_t total = List_UsedChara.HeldCount();
    List_UsedChara.CloseUp(
        posIndex, [this](CharacterMovement& chara, int32_t newIndex) { chara.MoveToCashPos(*this, newIndex); });
    DebugTool::Log(DebugType::Npc,
                   "ResetLine:" + std::to_string(std::max(posIndex, 0)) + "totalCount" + std::to_string(total));
}

void CashDeskItem::Seek(CharacterMovement& customer) { seekers_.Add(customer); }

void CashDeskItem::StopSeeking(const CharacterMovement& customer) { seekers_.Remove(customer); }

void CashDeskItem::TellSeekers() {
    // A seeker told only comes back into the update pass; it stops seeking there.
    seekers_.TellEach([this](CharacterMovement& seeker) { seeker.CashLineChanged(*this); });
}

void CashDeskItem::OnDestroy() { TellSeekers(); }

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
