// Cashier hire pad.
//
// What it guarantees: a level rises only when its full price has landed, and a payment never
// launches more than the price minus what has landed minus what is still in the air, so a level
// is never overpaid (a record that already holds the full price, from an older save, completes
// on the next visit). At most one cashier per pad; the level never passes 4.
// Only the player's own character pays, as on unlock pads.
// What it assumes: prices are positive multiples of 10; List_NeedCoin has 4 entries and
// List_WaitTime 5 (missing entries are logged and leave the price or checkout time alone).
#include "game/progression/EmployItem.h"

#include <algorithm>
#include <string>

#include "engine/app/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/characters/Cashier.h"
#include "game/characters/PlayerController.h"
#include "game/characters/RoleManager.h"
#include "game/core/DebugTool.h"
#include "game/core/GlobalConfig.h"
#include "game/data/UserDataManager.h"
#include "game/progression/AreaManager.h"
#include "game/progression/PadPayment.h"

namespace {
constexpr int32_t kCoinValue = 10;
constexpr int32_t kAreaType = 1;  // coin records of cashier hire pads
}  // namespace

void EmployItem::Init() {
    CurrLevel = std::clamp(UserDataManager::Instance().GetEmployee(EmployItemId - 1), 0, GlobalConfig::CashierLevelMax);
    if (CurrLevel > 0 && !Cashier) HireCashier();
    RefreshLevel();
}

void EmployItem::HireCashier() {
    ::Cashier* cashier = RoleManager::Instance().CreateRole(1);
    Cashier = cashier;
    if (!cashier) return;
    if (engine::Transform* post = Pos_Employee.get()) {
        cashier->transform().SetPosition(post->position());
        cashier->transform().SetRotation(post->rotation());
    }
    RefreshCashierSpeed();
}

void EmployItem::RefreshCashierSpeed() {
    ::Cashier* cashier = Cashier.get();
    if (!cashier) return;
    if (CurrLevel < 0 || static_cast<size_t>(CurrLevel) >= List_WaitTime.size()) {
        engine::Log::Error("EmployItem " + std::to_string(EmployItemId) + ": List_WaitTime has no level " +
                           std::to_string(CurrLevel));
        return;
    }
    cashier->waitTime = List_WaitTime[static_cast<size_t>(CurrLevel)];
}

int32_t EmployItem::GetLeftCoin() const { return std::max(int_needCoin - int_getCoin, 0); }

void EmployItem::RefreshText() {
    if (engine::Text* text = Text_LeftCoin.get()) text->text = std::to_string(GetLeftCoin());
}

void EmployItem::RefreshLevel() {
    if (CurrLevel >= GlobalConfig::CashierLevelMax) {
        gameObject().SetActive(false);  // fully levelled: the pad is gone for good
        return;
    }
    if (static_cast<size_t>(CurrLevel) < List_NeedCoin.size())
        int_needCoin = List_NeedCoin[static_cast<size_t>(CurrLevel)];
    else
        engine::Log::Error("EmployItem " + std::to_string(EmployItemId) + ": List_NeedCoin has no level " +
                           std::to_string(CurrLevel));
    int_getCoin = UserDataManager::Instance().GetCoinData(EmployItemId, kAreaType);
    RefreshText();
    if (CurrLevel >= 1) gameObject().SetActive(true);
}

void EmployItem::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    DebugTool::Log(DebugType::UnlockArea, "EmployItem enter: " + object.name());
    if (!object.CompareTag("Player")) return;
    // Only the player's own character pays: a worker would spend the player's coins.
    PlayerController* character = object.GetComponent<PlayerController>();
    if (!character || !character->isPlayer || CurrLevel >= GlobalConfig::CashierLevelMax) return;
    if (int_getCoin >= int_needCoin && inFlight_ == 0) {
        // The level is paid in full already (a record written before payments were capped).
        UserDataManager::Instance().ClearCoinData(EmployItemId, kAreaType);
        Unlock(false);
        return;
    }
    engine::Ref<EmployItem> self = this;
    StreamCoinsToPad(
        *character, int_needCoin - int_getCoin - inFlight_ * kCoinValue, transform().position(),
        [self] {
            if (EmployItem* pad = self.get()) pad->SendCoinFinish();
        },
        [self] {
            if (EmployItem* pad = self.get()) ++pad->inFlight_;
        });
}

void EmployItem::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("Player")) return;
    if (PlayerController* character = object.GetComponent<PlayerController>()) character->StopSendCoin();
}

void EmployItem::SendCoinFinish() {
    inFlight_ = std::max(inFlight_ - 1, 0);
    if (CurrLevel >= GlobalConfig::CashierLevelMax) return;
    int_getCoin += kCoinValue;
    RefreshText();
    UserDataManager::Instance().AddCoinData(EmployItemId, kCoinValue, kAreaType);
    if (int_getCoin < int_needCoin) return;
    UserDataManager::Instance().ClearCoinData(EmployItemId, kAreaType);
    Unlock(false);
}

void EmployItem::Unlock(bool /*AddUserData*/) {
    DebugTool::Log(DebugType::UnlockArea, "Unlock:" + std::to_string(CurrLevel));
    if (CurrLevel >= GlobalConfig::CashierLevelMax) return;
    if (CurrLevel == 0 && !Cashier) HireCashier();
    ++CurrLevel;
    // A level bought is a purchase: it chimes like every other.
    AudioManager::Instance().PlayEffect("Effect_Buy", false);
    RefreshCashierSpeed();
    RefreshLevel();
    UserDataManager::Instance().AddEmployee(EmployItemId - 1, 1);
    if (!bIsGuide) return;
    UserDataManager::Instance().AddGuideIndex();
    if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(false);
    AreaManager::Instance().RefreshGuideIndex();
    bIsGuide = false;
}

void EmployItem::SetGuideTarget() {
    bIsGuide = true;
    gameObject().SetActive(true);
    if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(true);
    RoleManager::Instance().SetPlayerMoveTarget(&transform());
}
