/*
 * Sells the levels of one employee row through three payment routes that meet in CompletePurchase.
 * Diamonds and coins are checked and deducted at once, while adverts add to a stored count until
 * it reaches the price. CompletePurchase then stores the new level, reloads and redraws the row,
 * and applies the effect chosen by ID. Load must run before Draw, which takes its prices from the
 * loaded config row and may lower Level for display; storedLevel_ keeps the true value.
 */
#include "game/ui/EmployUIItem.h"

#include <algorithm>

#include "engine/app/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/ADManager.h"
#include "game/audio/AudioManager.h"
#include "game/characters/RoleManager.h"
#include "game/config/ConfigManager.h"
#include "game/config/LocalizationManager.h"
#include "game/core/GlobalConfig.h"
#include "game/core/MessageDispatcher.h"
#include "game/core/MsgType.h"
#include "game/data/UserDataManager.h"
#include "game/ui/EmployAnalytics.h"
#include "game/ui/UIManager.h"

namespace {

// Swaps the old listener for a new one, so calling Init again does not make one press buy twice.
// The result replaces the stored handle; 0 means nothing is hooked.
int Rehook(engine::Button* button, int handle, std::function<void()> action, const engine::Object& owner) {
    if (!button) return 0;
    if (handle) button->onClick.RemoveListener(handle);
    return button->onClick.AddListener(std::move(action), owner);
}

void Refused(const char* key) {
    UIManager::Instance().ShowNotice(LocalizationManager::Instance().GetLocalizedText(key), 0);
    AudioManager::Instance().PlayEffect("Effect_Button");
}

}  // namespace

void EmployUIItem::Init() {
    Load();
    diamondHandle_ = Rehook(
        Btn_Diamond.get(), diamondHandle_, [this] { BuyWithDiamond(); }, *this);
    adHandle_ = Rehook(
        Btn_AD.get(), adHandle_, [this] { BuyWithAD(); }, *this);
    coinHandle_ = Rehook(
        Btn_Coin.get(), coinHandle_, [this] { BuyWithCoin(); }, *this);
    Draw();
}

void EmployUIItem::Load() {
    // Row IDs count from 1 but the saved levels are indexed from 0, so row 1 reads entry 0; the
    // config lookup takes the ID unchanged.
    storedLevel_ = UserDataManager::Instance().GetLevel(ID - 1);
    Level = storedLevel_;
    currLevelData = ConfigManager::Instance().LoadConfigData<ConfLevelData>(ID);
}

// Tests storedLevel_ and not Level, because Draw clamps Level and a finished row would then look
// unfinished.
bool EmployUIItem::IsComplete() const { return storedLevel_ > GlobalConfig::LevelMax - 1; }

void EmployUIItem::Draw() {
    const size_t reached = static_cast<size_t>(std::max(0, Level));
    for (size_t i = 0; i < List_LevelImage.size() && i < reached; ++i)
        if (engine::Image* pip = List_LevelImage[i].get()) pip->sprite = Sp_Lv;
    const bool complete = Level > GlobalConfig::LevelMax - 1;
    // Keeps the prices of a finished row on the last level: were LevelMax 6, a stored level of 6
    // would be drawn as 5. The clamped value is also the one CompletePurchase logs.
    if (complete) Level = GlobalConfig::LevelMax - 1;
    for (engine::Button* button : {Btn_Diamond.get(), Btn_AD.get(), Btn_Coin.get()})
        if (button) button->interactable = !complete;
    if (engine::Text* label = Text_Diamond.get()) label->text = std::to_string(Price(currLevelData.DiamondCost));
    if (engine::Text* label = Text_Coin.get()) label->text = std::to_string(Price(currLevelData.CoinCost));
    if (engine::Text* label = Text_AD.get()) {
        const int32_t watched = UserDataManager::Instance().GetLevelWatchADCount(ID - 1);
        label->text = "(" + std::to_string(watched) + "/" + std::to_string(Price(currLevelData.ADCount)) + ")";
    }
}

int32_t EmployUIItem::Price(const std::vector<int32_t>& prices) const {
    // A short price list in the config would otherwise be read past its end.
    if (prices.empty()) return 0;
    // Level is the index of the next level's price. With three prices, level 1 reads the second
    // and level 5 stays on the third.
    const size_t at = std::min(static_cast<size_t>(std::max(0, Level)), prices.size() - 1);
    return prices[at];
}

void EmployUIItem::BuyWithDiamond() {
    if (IsComplete()) return;
    auto& data = UserDataManager::Instance();
    const int32_t price = Price(currLevelData.DiamondCost);
    if (data.GetDiamond() < price) return Refused("钻石不足");
    data.SubDiamond(price);
    UIManager::Instance().RefreshDiamondText();
    CompletePurchase();
}

void EmployUIItem::BuyWithCoin() {
    if (IsComplete()) return;
    auto& data = UserDataManager::Instance();
    const int32_t price = Price(currLevelData.CoinCost);
    if (data.GetCoin() < price) return Refused("金币不足");
    data.SubCoin(price);
    UIManager::Instance().RefreshCoinText();
    CompletePurchase();
}

void EmployUIItem::BuyWithAD() {
    if (IsComplete()) return;
    AudioManager::Instance().PlayEffect("Effect_Button");
    // With adverts removed, each press counts as one watched advert, so the row still needs the
    // full number of presses.
    if (UserDataManager::Instance().GetRemoveAD()) return CreditAD();
    // The row may be gone by the time the advert pays out (the scene changed).
    engine::Ref<EmployUIItem> self(this);
    ADManager::Instance().ShowRewardedAd([self] {
        if (EmployUIItem* row = self.get()) row->CreditAD();
    });
}

void EmployUIItem::CreditAD() {
    // A reward that lands after the row was completed another way buys nothing more.
    if (IsComplete()) return;
    auto& data = UserDataManager::Instance();
    data.AddLevelWatchAD(ID - 1);
    // Shows the new count even when it does not yet complete the purchase; if it does,
    // CompletePurchase draws again with the count reset.
    Draw();
    if (data.GetLevelWatchADCount(ID - 1) >= Price(currLevelData.ADCount)) CompletePurchase();
}

void EmployUIItem::CompletePurchase() {
    auto& data = UserDataManager::Instance();
    AudioManager::Instance().PlayEffect("Effect_Buy");
    // Whichever route paid, advert progress for the next level starts from zero. Both records are
    // written before Load, which reads the level back from them.
    data.ResetLevelWatchADCount(ID - 1);
    data.AddLevel(ID - 1, 1);
    Load();
    Draw();
    switch (ID) {
        case 1:
            RoleManager::Instance().CreateEmployee(engine::Random::Range(2, 4), true);
            break;
        case 2:
            // Sent after the new level is stored, so a listener that reads the level finds the
            // raised one.
            MessageDispatcher::Instance().SendMessage(MsgType::NpcCapacityLvup);
            break;
        case 3:
            MessageDispatcher::Instance().SendMessage(MsgType::NpcSpeedLvup);
            break;
        default:
            break;
    }
    EmployAnalytics::LogEmploy(ID, Level);
}
