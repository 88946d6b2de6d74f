#pragma once
// The employee panel: open while the player stands on the staff office pad. Its three rows buy
// more workers, more carrying capacity and a faster walk. On its first opening it gives the
// player 1000 coins and points at a button that hires the first worker for 3 diamonds.
#include <vector>

#include "engine/scene/Ref.h"
#include "game/ui/Panel_Base.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class EmployUIItem;

class Panel_Employ : public Panel_Base {
public:
    static constexpr int32_t GuideGiftCoins = 1000;
    static constexpr int32_t GuideDiamondPrice = 3;

    engine::Ref<engine::GameObject> go_Guide;
    engine::Ref<engine::Button> Btn_Purchase;
    std::vector<engine::Ref<EmployUIItem>> List_EmployUIItem;

    template <class V>
    void Fields(V& v) {
        Panel_Base::Fields(v);
        v("go_Guide", go_Guide);
        v("Btn_Purchase", Btn_Purchase);
        v("List_EmployUIItem", List_EmployUIItem);
    }

    using Panel_Base::Init;
    // Opens the panel, draws every row and runs the introduction.
    void Init() override;
    // Closes the panel.
    void Exit() override;

    // The introduction's purchase: 3 diamonds (as many as there are) for the first worker.
    void IntroductionPurchase();

private:
    void InitRows();
    int purchaseHandle_ = 0;
};
