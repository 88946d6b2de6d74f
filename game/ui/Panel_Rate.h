#pragma once
// Thanks the player for rating the game with 5 diamonds and opens the store's review page.
#include "engine/scene/Ref.h"
#include "game/ui/Panel_Base.h"

namespace engine {
class Button;
}

class Panel_Rate : public Panel_Base {
public:
    engine::Ref<engine::Button> Btn_Confirm;

    template <class V>
    void Fields(V& v) {
        Panel_Base::Fields(v);
        v("Btn_Confirm", Btn_Confirm);
    }

    using Panel_Base::Init;
    void Init() override;
    void Confirm();
    // The platform's review request; the desktop only notes it in the log.
    static void OpenIOSReview();

private:
    int confirmHandle_ = 0;
};
