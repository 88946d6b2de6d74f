/*
 * Declares the coin shop on top of Panel_Base, which supplies the close buttons, safe-area fit and
 * opening animation.
 */
#pragma once
// The coin shop: 400 coins for a rewarded advert (at most 5 a day) or 1000 coins for 5 diamonds.
#include "engine/scene/Ref.h"
#include "game/ui/Panel_Base.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Panel_Coin : public Panel_Base {
public:
    engine::Ref<engine::Text> Text_CostDiamond;
    engine::Ref<engine::Text> Text_ADGetCoin;
    engine::Ref<engine::Text> Text_DiamondGetCoin;
    engine::Ref<engine::Button> Btn_Confirm;
    engine::Ref<engine::Button> Btn_ADPurchase;
    engine::Ref<engine::Button> Btn_DiamondPurchase;

    template <class V>
    void Fields(V& v) {
        // Visits the base fields too, so the close buttons and animator are included along with
        // this panel's own references.
        Panel_Base::Fields(v);
        v("Text_CostDiamond", Text_CostDiamond);
        v("Text_ADGetCoin", Text_ADGetCoin);
        v("Text_DiamondGetCoin", Text_DiamondGetCoin);
        v("Btn_Confirm", Btn_Confirm);
        v("Btn_ADPurchase", Btn_ADPurchase);
        v("Btn_DiamondPurchase", Btn_DiamondPurchase);
    }

    using Panel_Base::Init;
    void Init() override;

    void Confirm();
    void ADPurchase();
    void DiamondPurchase();

private:
    void GrantAD();
    void UpdateADButton();
    // Listener handles returned by Rehook, with 0 meaning not hooked. Each button needs its own,
    // because the next Init removes exactly the listener its handle names.
    int confirmHandle_ = 0;
    int adHandle_ = 0;
    int diamondHandle_ = 0;
};
