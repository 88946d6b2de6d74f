#pragma once
// A cashier hire pad beside a cash desk. Coins paid on it hire the desk's cashier (level 1) and
// then raise its level up to 4; each level sets the cashier's checkout time. The level lives in
// the record's staff slot EmployItemId - 1, part payments in coin records of pad type 1.
//
// The pad's object needs a trigger volume; Pos_Employee should lie inside the desk's trigger.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/characters/Cashier.h"

namespace engine {
class Collider;
}  // namespace engine

class EmployItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> guideArrow;  // optional
    int32_t int_needCoin = 0;                    // price of the next level
    int32_t EmployItemId = 1;                    // 1-based staff slot
    engine::Ref<engine::Text> Text_LeftCoin;
    engine::Ref<engine::Transform> Pos_Employee;  // where the cashier stands and faces
    engine::Ref<::Cashier> Cashier;               // created when hired
    std::vector<int32_t> List_NeedCoin;           // entry L: price of level L -> L + 1, L = 0..3
    std::vector<float> List_WaitTime;             // checkout seconds per level 0..4
    int32_t CurrLevel = 0;                        // 0 = no cashier, up to 4
    int32_t int_getCoin = 0;
    bool bIsGuide = false;

    template <class V>
    void Fields(V& v) {
        v("guideArrow", guideArrow);
        v("int_needCoin", int_needCoin);
        v("EmployItemId", EmployItemId);
        v("Text_LeftCoin", Text_LeftCoin);
        v("Pos_Employee", Pos_Employee);
        v("Cashier", Cashier);
        v("List_NeedCoin", List_NeedCoin);
        v("List_WaitTime", List_WaitTime);
        v("CurrLevel", CurrLevel);
        v("int_getCoin", int_getCoin);
        v("bIsGuide", bIsGuide);
    }

    // Loads the stored level, recreates a hired cashier and shows the next price. Called by the
    // desk's unlock (when it opens or is restored).
    void Init();
    // One level up (the argument is ignored).
    void Unlock(bool AddUserData);
    void RefreshCashierSpeed();
    void SetGuideTarget();
    // One coin of 10 landed on the pad.
    void SendCoinFinish();
    int32_t GetLeftCoin() const;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void HireCashier();
    void RefreshLevel();
    void RefreshText();
    int32_t inFlight_ = 0;  // coins launched at the pad that have not landed yet
};
