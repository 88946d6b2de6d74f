#pragma once
// The scene's character factory. For now it gives the rest of the game one way to point the
// user's guide arrow; spawning customers, workers and cashiers joins it later.
#include "engine/scene/Ref.h"
#include "game/core/MonoSingleton.h"

namespace engine {
class Transform;
}
class PlayerController;

class RoleManager : public MonoSingleton<RoleManager> {
public:
    engine::Ref<PlayerController> player;

    template <class V>
    void Fields(V& v) {
        MonoSingleton::Fields(v);
        v("player", player);
    }

    // Points the user's guide arrow at targetTrans (null hides it). Without a character or an
    // arrow in the scene nothing happens.
    void SetPlayerMoveTarget(engine::Transform* targetTrans);
};
