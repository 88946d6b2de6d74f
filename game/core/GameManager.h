#pragma once
// The bootstrap object of the game scene: when created it sets up the managers of the scene in a
// fixed order (the character spawner, the section registry, the room registry), asks for the
// banner advert unless this is the first start, and refuses to run on a save whose balances
// cannot be genuine.
#include "engine/scene/Ref.h"
#include "game/characters/GameSceneManager.h"
#include "game/characters/RoleManager.h"
#include "game/core/MonoSingleton.h"
#include "game/progression/AreaManager.h"

class GameManager : public MonoSingleton<GameManager> {
public:
    engine::Ref<::RoleManager> roleManager;
    engine::Ref<::AreaManager> AreaManager;
    engine::Ref<::GameSceneManager> SceneManager;

    template <class V>
    void Fields(V& v) {
        MonoSingleton::Fields(v);
        v("roleManager", roleManager);
        v("AreaManager", AreaManager);
        v("SceneManager", SceneManager);
    }

    void OnCreate() override;

    // True when the saved balances lie within the limits of the settings; otherwise logs an error
    // naming the balance and asks the application to quit.
    static bool CheckBalances();
};
