// Unlock pad.
//
// What it guarantees: a pad completes once the coins landed on it reach its price, and it never
// takes more: each payment launches at most the price minus what has landed minus what is still
// in the air, so coins flying when the character steps off and back on cannot overpay it. A
// record that already holds the full price (an older save) completes on the next visit. An open
// pad never closes. A restore (Unlock(false)) changes no counter, plays nothing, shows no advert.
// What it assumes: the price is a positive multiple of 10; only the player's own character pays.
#include "game/progression/UnlockArea.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/ads/ADManager.h"
#include "game/audio/AudioManager.h"
#include "game/characters/CashDeskItem.h"
#include "game/characters/PlayerController.h"
#include "game/characters/RoleManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalConfig.h"
#include "game/data/UserDataManager.h"
#include "game/progression/AreaManager.h"
#include "game/progression/DoorController.h"
#include "game/progression/HRItem.h"
#include "game/progression/PadPayment.h"
#include "game/world/CropItem.h"
#include "game/world/ProductionItem.h"
#include "game/world/ShelvesItem.h"

namespace {
constexpr int32_t kCoinValue = 10;
constexpr float kTargetDrop = 0.08f;  // coins land just below the pad's surface

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

// The player's own character, or null for anyone else (workers, customers).
PlayerController* Payer(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("Player")) return nullptr;
    PlayerController* character = object.GetComponent<PlayerController>();
    return character && character->isPlayer ? character : nullptr;
}
}  // namespace

// The label usually sits on a child; on the pad's own object only the label is switched.
void UnlockArea::ShowText(bool shown) {
    engine::Text* text = Text_LeftCoin.get();
    if (!text) return;
    if (&text->gameObject() == &gameObject()) text->SetEnabled(shown);
    else text->gameObject().SetActive(shown);
}

void UnlockArea::OnStart() {
    int_getCoin = UserDataManager::Instance().GetCoinData(int_areaId, 0);
    RefreshText();
}

int32_t UnlockArea::GetLeftCoin() const { return std::max(int_needCoin - int_getCoin, 0); }

void UnlockArea::RefreshText() {
    if (engine::Text* text = Text_LeftCoin.get()) text->text = std::to_string(GetLeftCoin());
}

void UnlockArea::SetTrigger(bool enabled) {
    for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>())
        if (collider->isTrigger()) collider->SetEnabled(enabled);
}

void UnlockArea::Lock() {
    ShowText(false);
    SetShown(Go_Lock, false);
    SetShown(Go_Line, false);
    if (bIsLockHideGac) SetShown(Go_Fac, false);
    SetTrigger(false);
}

void UnlockArea::SetCurrUnlock() {
    if (bIsUnlocked) return;
    int_getCoin = UserDataManager::Instance().GetCoinData(int_areaId, 0);
    RefreshText();
    ShowText(true);
    SetShown(Go_Lock, true);
    SetShown(Go_Line, true);
    if (bIsLockHideGac) SetShown(Go_Fac, false);
    SetTrigger(true);
}

void UnlockArea::SetGuideStatu(bool status) {
    if (!status) return;
    SetShown(guideArrow, true);
    if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->SetEnabled(true);
    RoleManager::Instance().SetPlayerMoveTarget(&transform());
}

void UnlockArea::OnTriggerEnter(engine::Collider& other) {
    if (bIsUnlocked) return;
    PlayerController* character = Payer(other);
    if (!character) return;
    if (int_getCoin >= int_needCoin && inFlight_ == 0) {
        // Paid in full already (a record written before payments were capped): open now.
        UserDataManager::Instance().ClearCoinData(int_areaId, 0);
        Unlock(true);
        return;
    }
    engine::Vector3 target = transform().position();
    target.y -= kTargetDrop;
    engine::Ref<UnlockArea> self = this;
    StreamCoinsToPad(
        *character, int_needCoin - int_getCoin - inFlight_ * kCoinValue, target,
        [self] {
            if (UnlockArea* pad = self.get()) pad->SendCoinFinish();
        },
        [self] {
            if (UnlockArea* pad = self.get()) ++pad->inFlight_;
        });
}

void UnlockArea::OnTriggerExit(engine::Collider& other) {
    if (bIsUnlocked) return;
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("Player")) return;
    if (PlayerController* character = object.GetComponent<PlayerController>()) character->StopSendCoin();
}

void UnlockArea::SendCoinFinish() {
    inFlight_ = std::max(inFlight_ - 1, 0);
    if (bIsUnlocked) return;
    int_getCoin += kCoinValue;
    RefreshText();
    UserDataManager::Instance().AddCoinData(int_areaId, kCoinValue, 0);
    if (int_getCoin < int_needCoin) return;
    UserDataManager::Instance().ClearCoinData(int_areaId, 0);
    Unlock(true);
}

void UnlockArea::Unlock(bool AddUserData) {
    if (bIsUnlocked) return;  // an open pad never opens twice (no double counters)
    bIsUnlocked = true;
    ShowText(false);
    SetShown(Go_Lock, false);
    SetShown(Go_Line, false);
    SetShown(Go_Fac, true);
    SetShown(Go_FacOne, true);
    for (const auto& object : List_ShowGo) {
        engine::GameObject* go = object.get();
        if (!go) continue;
        go->SetActive(true);
        if (DoorController* door = go->GetComponent<DoorController>()) door->Unlock();
    }
    for (const auto& object : List_HideGo) SetShown(object, false);
    SetTrigger(false);

    if (engine::GameObject* fac = Go_Fac.get()) {
        if (auto* item = fac->GetComponent<ShelvesItem>()) item->Unlock();
        if (auto* item = fac->GetComponent<CashDeskItem>()) item->Unlock();
        if (auto* item = fac->GetComponent<HRItem>()) item->Unlock();
        if (auto* item = fac->GetComponent<CropItem>()) item->Unlock();
    }
    if (engine::GameObject* facOne = Go_FacOne.get())
        if (auto* item = facOne->GetComponent<CropItem>()) item->Unlock();
    if (engine::GameObject* fac = Go_Fac.get())
        if (auto* item = fac->GetComponent<ProductionItem>()) item->Unlock();

    if (!AddUserData) return;
    AudioManager::Instance().PlayEffect("Effect_Buy", false);
    UserDataManager::Instance().AddUnlockCount();
    AreaManager::Instance().AddUnlockArea();
    UserDataManager::Instance().AddGuideIndex();
    SetShown(guideArrow, false);
    AreaManager::Instance().RefreshGuideIndex();
    ShowRateAndAD();
    GameManager::CheckBalances();
    RoleManager::Instance().DealUnlock();
}

void UnlockArea::ShowRateAndAD() {
    const int32_t c = UserDataManager::Instance().GetUnlockCount();
    if (c >= GlobalConfig::ShowADStartUnlockCount &&
        (c - GlobalConfig::ShowADStartUnlockCount) % GlobalConfig::ShowADUnlockCount == 0)
        ADManager::Instance().ShowInterstitialAd(nullptr);
}
