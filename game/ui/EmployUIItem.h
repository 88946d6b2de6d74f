#pragma once
// One upgrade row of the employee panel: 1 hires a worker, 2 raises the carrying capacity of
// every character, 3 the walking speed of the workers. Each of up to six levels is bought with
// diamonds, with coins, or by watching a number of rewarded adverts (progress kept per row).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/config/ConfLevelData.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class EmployUIItem : public engine::Component {
public:
    int32_t ID = 1;
    engine::Ref<engine::Button> Btn_Diamond;
    engine::Ref<engine::Button> Btn_AD;
    engine::Ref<engine::Button> Btn_Coin;
    engine::Ref<engine::Text> Text_Diamond;
    engine::Ref<engine::Text> Text_Coin;
    engine::Ref<engine::Text> Text_AD;
    std::vector<engine::Ref<engine::Image>> List_LevelImage;
    std::string Sp_Lv;
    int32_t Level = 0;
    ConfLevelData currLevelData;

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("Btn_Diamond", Btn_Diamond);
        v("Btn_AD", Btn_AD);
        v("Btn_Coin", Btn_Coin);
        v("Text_Diamond", Text_Diamond);
        v("Text_Coin", Text_Coin);
        v("Text_AD", Text_AD);
        v("List_LevelImage", List_LevelImage);
        v("Sp_Lv", Sp_Lv);
    }

    // Loads the row's level and config row, hooks its buttons and draws it.
    void Init();

    // The three payment routes (what the buttons do).
    void BuyWithDiamond();
    void BuyWithCoin();
    void BuyWithAD();

    // The row is complete: every level bought.
    bool IsComplete() const;

private:
    void Load();
    void Draw();
    void CreditAD();
    void CompletePurchase();
    int32_t Price(const std::vector<int32_t>& prices) const;

    int diamondHandle_ = 0;
    int adHandle_ = 0;
    int coinHandle_ = 0;
    int32_t storedLevel_ = 0;
};
