#pragma once
// The bootstrap object of the game scene: when created it sets up the managers of the scene in a
// fixed order and refuses to run on a save whose balances cannot be genuine.
#include "game/core/MonoSingleton.h"

class GameManager : public MonoSingleton<GameManager> {
public:
    template <class V>
    void Fields(V& v) {
        MonoSingleton::Fields(v);
    }

    void OnCreate() override;

    // True when the saved balances lie within the limits of the settings; otherwise logs an error
    // naming the balance and asks the application to quit.
    static bool CheckBalances();
};
