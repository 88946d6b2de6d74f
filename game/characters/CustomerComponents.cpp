/*
 * Enters five component classes in the engine's component registry, each under a string equal to
 * its class name. The string is a separate literal, so renaming a class leaves the registered name
 * as it was.
 */
#include "game/characters/CustomerComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/characters/CashDeskItem.h"
#include "game/characters/Cashier.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/DoorItem.h"
#include "game/characters/GameSceneManager.h"
#include "game/world/GoldSpawner.h"

void RegisterCustomerComponents() {
    engine::ComponentRegistry::Register<CharacterMovement>("CharacterMovement");
    engine::ComponentRegistry::Register<DoorItem>("DoorItem");
    engine::ComponentRegistry::Register<GameSceneManager>("GameSceneManager");
    engine::ComponentRegistry::Register<CashDeskItem>("CashDeskItem");
    engine::ComponentRegistry::Register<Cashier>("Cashier");
}
