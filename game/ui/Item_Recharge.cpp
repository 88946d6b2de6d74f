/*
 * Fills a store row from its config record and turns a click into a grant. Init copies the record
 * and the later steps read that copy, so Init has to run before Buy. Buy grants at once on an
 * advert row with allowance left; on a paid row it sends a request to the purchase service and
 * grants from the callback. Both paths end in Grant.
 */
#include "game/ui/Item_Recharge.h"

#include <cstdio>

#include "engine/purchase/PurchaseService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GlobalConfig.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIManager.h"

namespace {
// Splits the amount into whole units and remaining cents; %02d keeps the leading zero, so 1205
// gives $12.05.
std::string PriceText(int32_t cents) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "$%d.%02d", cents / 100, cents % 100);
    return buffer;
}
}  // namespace

void Item_Recharge::Init(const ConfRechargeData& confRechargeData) {
    currRechargeData = confRechargeData;
    if (engine::Text* label = Text_Diamond.get()) label->text = std::to_string(currRechargeData.Diamond);
    if (engine::Text* label = Text_Coin.get()) label->text = std::to_string(currRechargeData.Coin);
    if (engine::Text* label = Text_Price.get(); label && currRechargeData.IsAD != 1)
        label->text = PriceText(currRechargeData.Money);
    if (engine::Button* button = Btn_Buy.get()) {
        // Init can run again on the same row, and dropping the earlier listener keeps one click to
        // one Buy.
        if (buyHandle_) button->onClick.RemoveListener(buyHandle_);
        buyHandle_ = button->onClick.AddListener([this] { Buy(); }, *this);
    }
    if (currRechargeData.IsAD == 1) UpdateAllowance();
    if (currRechargeData.ID == RemoveADRowID)
        if (engine::Button* button = Btn_Buy.get()) button->interactable = !UserDataManager::Instance().GetRemoveAD();
}

void Item_Recharge::UpdateAllowance() {
    const int32_t count = UserDataManager::Instance().GetWatchADCount();
    if (engine::Text* label = Text_WathAD.get())
        label->text = std::to_string(count) + "/" + std::to_string(GlobalConfig::WatchADMax);
    // With a maximum of 5, a count of 4 leaves the button enabled and a count of 5 disables it.
    if (engine::Button* button = Btn_Buy.get()) button->interactable = count < GlobalConfig::WatchADMax;
}

void Item_Recharge::Buy() {
    AudioManager::Instance().PlayEffect("Effect_Button");
    if (currRechargeData.IsAD == 1) {
        // The daily allowance holds even if a click slips past the disabled button.
        if (UserDataManager::Instance().GetWatchADCount() >= GlobalConfig::WatchADMax) return;
        return Grant();
    }
    engine::Ref<Item_Recharge> self(this);
    const engine::PurchaseRequest request{"recharge_" + std::to_string(currRechargeData.ID), currRechargeData.Money};
    // The callback holds a Ref and checks it, so an answer that finds the row gone grants nothing.
    engine::PurchaseService::Current().Buy(request, [self](engine::PurchaseStatus status) {
        if (status != engine::PurchaseStatus::Confirmed) return;
        if (Item_Recharge* row = self.get()) row->Grant();
    });
}

void Item_Recharge::Grant() {
    auto& data = UserDataManager::Instance();
    AudioManager::Instance().PlayEffect("Effect_Buy");
    data.AddDiamond(currRechargeData.Diamond);
    UIManager::Instance().RefreshDiamondText();
    data.AddCoin(currRechargeData.Coin);
    UIManager::Instance().RefreshCoinText();
    if (currRechargeData.IsRemoveAD == 1) data.SetRemoveAD(true);
    if (currRechargeData.IsAD == 1) {
        data.AddWatchADCount(1);
        // Runs after the count is raised, because it reads the stored count for both the label and
        // the button.
        UpdateAllowance();
    }
}
