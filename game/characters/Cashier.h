#pragma once
// The serving part of a cashier character: plays "Cash" for waitTime seconds per customer.
// Back-to-back customers keep the animation running: each Cash() restarts the countdown.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
}

class Cashier : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    float waitTime = 3;  // serving time in seconds; the hire pad sets it per level
    engine::RoutineHandle CashFalseCor;

    template <class V>
    void Fields(V& v) {
        v("animator", animator);
        v("waitTime", waitTime);
    }

    void OnStart() override;
    // "Cash" on now, off waitTime seconds after the latest call.
    void Cash();

private:
    engine::Routine DelaySetCashFasle();
};
