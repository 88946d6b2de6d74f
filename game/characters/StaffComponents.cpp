/*
 * Binds each component type to the name that content uses for it. The strings are lookup keys, so
 * renaming a class must leave them unchanged or existing scenes and templates no longer match.
 */
#include "game/characters/StaffComponents.h"

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "game/characters/FaceCameraYAxis.h"
#include "game/characters/FaceTarget.h"
#include "game/characters/Npc_Employee.h"
#include "game/characters/SpriteLookAtCamera.h"
#include "game/world/FruitItem.h"
#include "game/world/ProductItem.h"

void RegisterStaffComponents() {
    engine::ComponentRegistry::Register<Npc_Employee>("Npc_Employee");
    engine::ComponentRegistry::Register<FaceCameraYAxis>("FaceCameraYAxis");
    engine::ComponentRegistry::Register<SpriteLookAtCamera>("SpriteLookAtCamera");
}
