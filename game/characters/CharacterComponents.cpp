/*
 * Enters three character components in the engine's registry, which must happen before content
 * naming them is loaded; other components of this folder, such as Cashier, are not registered
 * here.
 */
#include "game/characters/CharacterComponents.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "game/characters/FaceTarget.h"
#include "game/characters/PlayerController.h"
#include "game/characters/RoleManager.h"
#include "game/world/FruitItem.h"
#include "game/world/ProductItem.h"

void RegisterCharacterComponents() {
    engine::ComponentRegistry::Register<PlayerController>("PlayerController");
    engine::ComponentRegistry::Register<FaceTarget>("FaceTarget");
    engine::ComponentRegistry::Register<RoleManager>("RoleManager");
}
