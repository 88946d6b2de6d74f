#pragma once
// The HUD: the balance labels, the three HUD buttons (settings, store, coins), the guide hint
// box, the notice strip and every dialog panel. Other parts of the game call it to refresh the
// balances, show a guide hint or a notice, and open panels.
//
// At start it shows the balances and, except on the first launch, offers what the farm earned
// while the player was away. It keeps the player record's last-seen time current on pause,
// resume, quit and when the HUD goes away.
//
// The coin counter is where collected coins fly to (CoinCounterScreenPosition); when the balance
// rises, a short "+N" floats up from it.
#include <any>
#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Ref.h"
#include "game/core/MonoSingleton.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine
class Panel_Coin;
class Panel_Crop;
class Panel_Employ;
class Panel_Notice;
class Panel_Offline;
class Panel_Rate;
class Panel_Setting;
class Panel_Store;

class UIManager : public MonoSingleton<UIManager> {
public:
    static constexpr float GuideDelaySeconds = 1.0f;
    static constexpr float GuideShowSeconds = 4.0f;
    static constexpr float CoinGainSeconds = 0.9f;
    static constexpr float CoinGainRise = 40.0f;  // canvas units

    engine::Ref<engine::Text> Text_Coin;
    engine::Ref<engine::Text> Text_Diamond;
    engine::Ref<engine::Text> Text_Guide;
    engine::Ref<engine::Transform> Transf_Guide;
    engine::Ref<engine::Button> Btn_Setting;
    engine::Ref<engine::Button> Btn_Store;
    engine::Ref<engine::Button> Btn_Coin;
    engine::Ref<Panel_Setting> panel_Setting;
    engine::Ref<Panel_Store> panel_Store;
    engine::Ref<Panel_Coin> panel_Coin;
    engine::Ref<Panel_Employ> panel_Employ;
    engine::Ref<Panel_Rate> panel_Rate;
    engine::Ref<::Panel_Notice> Panel_Notice;
    engine::Ref<::Panel_Offline> Panel_Offline;
    engine::Ref<Panel_Crop> panel_Crop;
    // The "+N" label above the coin counter (optional) and the counter's icon, where coins land.
    engine::Ref<engine::Text> Text_CoinGain;
    engine::Ref<engine::Transform> Transf_CoinIcon;
    engine::RoutineHandle hideTextCor;

    template <class V>
    void Fields(V& v) {
        MonoSingleton::Fields(v);
        v("Text_Coin", Text_Coin);
        v("Text_Diamond", Text_Diamond);
        v("Text_Guide", Text_Guide);
        v("Transf_Guide", Transf_Guide);
        v("Btn_Setting", Btn_Setting);
        v("Btn_Store", Btn_Store);
        v("Btn_Coin", Btn_Coin);
        v("panel_Setting", panel_Setting);
        v("panel_Store", panel_Store);
        v("panel_Coin", panel_Coin);
        v("panel_Employ", panel_Employ);
        v("panel_Rate", panel_Rate);
        v("Panel_Notice", Panel_Notice);
        v("Panel_Offline", Panel_Offline);
        v("panel_Crop", panel_Crop);
        v("Text_CoinGain", Text_CoinGain);
        v("Transf_CoinIcon", Transf_CoinIcon);
    }

    // HUD start: balances, button hooks, then the first-launch flag or the offline earnings.
    void OnStart() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Text_Coin shows the coin balance in plain decimal; a rise floats "+N" from the counter.
    void RefreshCoinText();
    void RefreshDiamondText();
    // Shows the hint 1 s from now for 4 s; a newer hint replaces one pending or shown.
    void ShowGuideUI(const std::string& guideText);
    // Forwards to the notice strip; every caller passes type 0.
    void ShowNotice(const std::string& notice, int32_t noticeType);
    // Open and close the employee panel (the staff office pad); nothing without a panel.
    void ShowEmployUI();
    void HideEmployUI();
    void ShowRateUI();
    // Opens the crop panel for a plot (the crop control beside the plot), and closes it.
    void ShowCropUI(const std::any& plot);
    void HideCropUI();

    // Offers the offline earnings when there are any (Panel_Offline); what the start runs.
    void DealOfflineEarnings();
    // The screen position (pixels from the bottom left) coins fly to: the coin icon's centre,
    // else the counter's; the screen's top left corner without either.
    engine::Vector2 CoinCounterScreenPosition() const;

    // The last-seen time is now (saved).
    static void StoreLastSeen();

private:
    engine::Routine GuideSequence(std::string guideText);
    engine::Routine CoinGainSequence();
    void ShowCoinGain(int64_t gained);
    void HookButtons();

    int64_t shownCoin_ = -1;
    int64_t pendingGain_ = 0;
    engine::Vector2 coinGainBase_;
    engine::RoutineHandle coinGainCor_;
    int settingHandle_ = 0;
    int storeHandle_ = 0;
    int coinHandle_ = 0;
};
