/*
 * Sells coins for a rewarded advert or for diamonds. Init fills the labels from GlobalConfig,
 * hooks the three buttons and shows the panel. An advert purchase goes through GrantAD, either
 * directly or from the advert's reward callback, while a diamond purchase completes inside
 * DiamondPurchase. Both add coins to the player record before refreshing the coin display, and
 * neither closes the panel.
 */
#include "game/ui/Panel_Coin.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/ADManager.h"
#include "game/audio/AudioManager.h"
#include "game/config/LocalizationManager.h"
#include "game/core/GlobalConfig.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIManager.h"

void Panel_Coin::Init() {
    Panel_Base::Init();
    if (engine::Text* label = Text_CostDiamond.get()) label->text = std::to_string(GlobalConfig::DiamonCostCount);
    if (engine::Text* label = Text_ADGetCoin.get()) label->text = std::to_string(GlobalConfig::ADBuyCoinCount);
    if (engine::Text* label = Text_DiamondGetCoin.get())
        label->text = std::to_string(GlobalConfig::DiamondBuyCoinCount);
    UpdateADButton();
    // Rehook removes the listener stored from the previous opening, so reopening the panel does
    // not make one click act twice.
    confirmHandle_ = Rehook(
        Btn_Confirm.get(), confirmHandle_, [this] { Confirm(); }, *this);
    adHandle_ = Rehook(
        Btn_ADPurchase.get(), adHandle_, [this] { ADPurchase(); }, *this);
    diamondHandle_ = Rehook(
        Btn_DiamondPurchase.get(), diamondHandle_, [this] { DiamondPurchase(); }, *this);
    gameObject().SetActive(true);
}

// Needed on opening and after each advert grant, since the stored count decides whether the button
// can be used.
void Panel_Coin::UpdateADButton() {
    if (engine::Button* button = Btn_ADPurchase.get())
        button->interactable = UserDataManager::Instance().GetWatchADCoinCount() < GlobalConfig::WatchADMax;
}

void Panel_Coin::Confirm() {
    AudioManager::Instance().PlayEffect("Effect_Button");
    gameObject().SetActive(false);
}

void Panel_Coin::ADPurchase() {
    // The daily limit holds even if a click slips past the disabled button.
    if (UserDataManager::Instance().GetWatchADCoinCount() >= GlobalConfig::WatchADMax) return;
    // Players who have adverts removed get the coins without watching one, but GrantAD still
    // counts it against the limit.
    if (UserDataManager::Instance().GetRemoveAD()) return GrantAD();
    engine::Ref<Panel_Coin> self(this);
    ADManager::Instance().ShowRewardedAd([self] {
        // The Ref is checked when the reward arrives, so a panel that no longer exists is not
        // touched and grants nothing.
        if (Panel_Coin* panel = self.get()) panel->GrantAD();
    });
}

void Panel_Coin::GrantAD() {
    auto& data = UserDataManager::Instance();
    AudioManager::Instance().PlayEffect("Effect_Buy");
    data.AddCoin(GlobalConfig::ADBuyCoinCount);
    UIManager::Instance().RefreshCoinText();
    data.AddWatchADCoinCount(1);
    UpdateADButton();
}

void Panel_Coin::DiamondPurchase() {
    auto& data = UserDataManager::Instance();
    // Having exactly the price is enough. At a price of 5, a balance of 4 shows the notice and
    // leaves both balances unchanged, while 5 buys and leaves 0.
    if (data.GetDiamond() < GlobalConfig::DiamonCostCount) {
        UIManager::Instance().ShowNotice(LocalizationManager::Instance().GetLocalizedText("钻石不足"), 0);
        AudioManager::Instance().PlayEffect("Effect_Button");
        return;
    }
    AudioManager::Instance().PlayEffect("Effect_Buy");
    data.SubDiamond(GlobalConfig::DiamonCostCount);
    UIManager::Instance().RefreshDiamondText();
    data.AddCoin(GlobalConfig::DiamondBuyCoinCount);
    UIManager::Instance().RefreshCoinText();
}
