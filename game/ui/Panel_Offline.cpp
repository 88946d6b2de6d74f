/*
 * Offers the offline coins once per opening, plain or doubled. Init takes the amount and clears
 * collected_; Get and ADGet both lead to Collect, which sets that flag, pays, and hides the panel.
 */
#include "game/ui/Panel_Offline.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/ADManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/DebugTool.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIManager.h"

void Panel_Offline::Init(const std::any& data) {
    const int32_t* amount = std::any_cast<int32_t>(&data);
    // Returns before anything is hooked or shown. The stored type has to be exactly int32_t, so an
    // int64_t amount also ends here.
    if (!amount) {
        DebugTool::Log(DebugType::UI, "Panel_Offline opened without an amount");
        return;
    }
    Panel_Base::Init();
    gameObject().SetActive(true);
    CoinCount = *amount;
    // Cleared on each opening; otherwise a panel collected once would refuse every later offer.
    collected_ = false;
    if (engine::Text* label = Text_AllCoin.get()) label->text = std::to_string(CoinCount);
    getHandle_ = Rehook(
        Btn_Get.get(), getHandle_, [this] { Get(); }, *this);
    adGetHandle_ = Rehook(
        Btn_ADGet.get(), adGetHandle_, [this] { ADGet(); }, *this);
}

void Panel_Offline::Get() {
    AudioManager::Instance().PlayEffect("Effect_Button");
    Collect(CoinCount);
}

void Panel_Offline::ADGet() {
    AudioManager::Instance().PlayEffect("Effect_Button");
    if (collected_) return;
    // With adverts removed the double amount is paid at once, so an offer of 240 gives 480.
    if (UserDataManager::Instance().GetRemoveAD()) return Collect(CoinCount * 2);
    engine::Ref<Panel_Offline> self(this);
    ADManager::Instance().ShowRewardedAd([self] {
        if (Panel_Offline* panel = self.get()) panel->Collect(panel->CoinCount * 2);
    });
}

void Panel_Offline::Collect(int32_t amount) {
    // A second tap, or an advert reward arriving after a plain collect, grants nothing more.
    if (collected_) return;
    // Set before paying, so whichever of the two buttons gets here first settles the offer.
    collected_ = true;
    UserDataManager::Instance().AddCoin(amount);
    UIManager::Instance().RefreshCoinText();
    AudioManager::Instance().PlayEffect("Effect_Buy");
    gameObject().SetActive(false);
    UIManager::StoreLastSeen();
}
