#pragma once
// Offers what the farm earned while the player was away: collect it, or collect double after a
// rewarded advert. The amount is granted at most once per opening.
#include <any>
#include <cstdint>

#include "engine/scene/Ref.h"
#include "game/ui/Panel_Base.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class Panel_Offline : public Panel_Base {
public:
    engine::Ref<engine::Text> Text_AllCoin;
    engine::Ref<engine::Button> Btn_Get;
    engine::Ref<engine::Button> Btn_ADGet;
    int32_t CoinCount = 0;

    template <class V>
    void Fields(V& v) {
        Panel_Base::Fields(v);
        v("Text_AllCoin", Text_AllCoin);
        v("Btn_Get", Btn_Get);
        v("Btn_ADGet", Btn_ADGet);
    }

    using Panel_Base::Init;
    // Opens with the amount (an int32_t in data); anything else opens nothing.
    void Init(const std::any& data) override;

    void Get();
    void ADGet();

private:
    void Collect(int32_t amount);
    int getHandle_ = 0;
    int adGetHandle_ = 0;
    bool collected_ = true;
};
