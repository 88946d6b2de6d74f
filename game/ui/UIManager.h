#pragma once
// The HUD: the balance labels, the guide hint box and the notice strip. Other parts of the game
// call it to refresh the balances, show a guide hint or a notice.
#include <cstdint>
#include <string>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Ref.h"
#include "game/core/MonoSingleton.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine
class Panel_Notice;
class Panel_Employ;

class UIManager : public MonoSingleton<UIManager> {
public:
    static constexpr float GuideDelaySeconds = 1.0f;
    static constexpr float GuideShowSeconds = 4.0f;

    engine::Ref<engine::Text> Text_Coin;
    engine::Ref<engine::Text> Text_Diamond;
    engine::Ref<engine::Text> Text_Guide;
    engine::Ref<engine::Transform> Transf_Guide;
    engine::Ref<::Panel_Notice> Panel_Notice;
    engine::Ref<::Panel_Employ> Panel_Employ;
    engine::RoutineHandle hideTextCor;

    template <class V>
    void Fields(V& v) {
        MonoSingleton::Fields(v);
        v("Text_Coin", Text_Coin);
        v("Text_Diamond", Text_Diamond);
        v("Text_Guide", Text_Guide);
        v("Transf_Guide", Transf_Guide);
        v("Panel_Notice", Panel_Notice);
        v("Panel_Employ", Panel_Employ);
    }

    // Text_Coin shows the coin balance in plain decimal.
    void RefreshCoinText();
    // Shows the hint 1 s from now for 4 s; a newer hint replaces one pending or shown.
    void ShowGuideUI(const std::string& guideText);
    // Forwards to the notice strip; every caller passes type 0.
    void ShowNotice(const std::string& notice, int32_t noticeType);
    // Open and close the employee panel (the staff office pad); nothing without a panel.
    void ShowEmployUI();
    void HideEmployUI();

private:
    engine::Routine GuideSequence(std::string guideText);
};
