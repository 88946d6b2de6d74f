#pragma once
// One row of the store: what it grants (diamonds, coins, the end of adverts) and its buy button.
// The row marked as the advert row is free a few times a day (count/5); paid rows go through the
// engine's purchase service and grant only what it confirms.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/config/ConfRechargeData.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Item_Recharge : public engine::Component {
public:
    static constexpr int32_t RemoveADRowID = 5;

    engine::Ref<engine::Text> Text_Diamond;
    engine::Ref<engine::Text> Text_Coin;
    engine::Ref<engine::Text> Text_WathAD;
    engine::Ref<engine::Text> Text_Price;
    engine::Ref<engine::Button> Btn_Buy;
    ConfRechargeData currRechargeData;

    template <class V>
    void Fields(V& v) {
        v("Text_Diamond", Text_Diamond);
        v("Text_Coin", Text_Coin);
        v("Text_WathAD", Text_WathAD);
        v("Text_Price", Text_Price);
        v("Btn_Buy", Btn_Buy);
    }

    void Init(const ConfRechargeData& confRechargeData);
    // What the buy button does.
    void Buy();

private:
    void Grant();
    void UpdateAllowance();
    int buyHandle_ = 0;
};
