#include "game/characters/RoleManager.h"

#include "game/characters/FaceTarget.h"
#include "game/characters/PlayerController.h"

void RoleManager::SetPlayerMoveTarget(engine::Transform* targetTrans) {
    PlayerController* character = player.get();
    if (!character) return;
    if (FaceTarget* arrow = character->Arrow.get()) arrow->target = targetTrans;
}
