#pragma once
// An unlock pad: a patch of ground that opens its area once its price has been paid in coins.
// Locked pads hide their price, lock and trigger; only the pad the guide presents takes coins.
// Paying opens the area: scenery is shown or hidden, doors are unlocked and the item on the
// facility (shelf, cash desk, staff office, plots, machine) opens.
//
// The pad needs on its own object a box trigger (enabled only while it takes coins) and may
// carry an Animator (enabled when it becomes the guide goal).
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class Collider;
}

class UnlockArea : public engine::Component {
public:
    engine::Ref<engine::GameObject> guideArrow;  // optional
    int32_t int_areaId = 0;                      // key in the config order and the coin records
    int32_t int_needCoin = 0;                    // price; a positive multiple of 10
    engine::Ref<engine::Text> Text_LeftCoin;     // shows the coins still missing
    engine::Ref<engine::GameObject> Go_Lock;
    engine::Ref<engine::GameObject> Go_Line;
    bool bIsLockHideGac = true;  // hide the facility while the area is locked
    engine::Ref<engine::GameObject> Go_Fac;
    engine::Ref<engine::GameObject> Go_FacOne;                 // optional second facility (a second plot)
    std::vector<engine::Ref<engine::GameObject>> List_ShowGo;  // shown on opening (doors unlock)
    std::vector<engine::Ref<engine::GameObject>> List_HideGo;  // hidden on opening
    bool bIsUnlocked = false;
    int32_t int_getCoin = 0;  // coins landed so far

    template <class V>
    void Fields(V& v) {
        v("guideArrow", guideArrow);
        v("int_areaId", int_areaId);
        v("int_needCoin", int_needCoin);
        v("Text_LeftCoin", Text_LeftCoin);
        v("Go_Lock", Go_Lock);
        v("Go_Line", Go_Line);
        v("bIsLockHideGac", bIsLockHideGac);
        v("Go_Fac", Go_Fac);
        v("Go_FacOne", Go_FacOne);
        v("List_ShowGo", List_ShowGo);
        v("List_HideGo", List_HideGo);
        v("bIsUnlocked", bIsUnlocked);
        v("int_getCoin", int_getCoin);
    }

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Opens the area. AddUserData: a paid opening (sound, counters, guide, advert); false for a
    // restore at start.
    void Unlock(bool AddUserData);
    void Lock();
    // Makes the pad take coins: price, lock and outline shown, trigger enabled.
    void SetCurrUnlock();
    // With true: the guide arrow, the animation and the character's arrow point here.
    void SetGuideStatu(bool status);
    // Requests an interstitial after the 6th, 8th, 10th, ... paid unlock.
    void ShowRateAndAD();
    // One coin of 10 landed on the pad.
    void SendCoinFinish();

    // Coins still missing (never below 0).
    int32_t GetLeftCoin() const;

private:
    void SetTrigger(bool enabled);
    void RefreshText();
    void ShowText(bool shown);
    int32_t inFlight_ = 0;  // coins launched at the pad that have not landed yet
};
