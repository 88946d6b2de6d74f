// The progression component types as content names them.
#include "game/progression/AreaManagerComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/progression/AreaManager.h"
#include "game/progression/DoorController.h"
#include "game/progression/EmployItem.h"
#include "game/progression/GuideArea.h"
#include "game/progression/HREmployItem.h"
#include "game/progression/HRItem.h"
#include "game/progression/UnlockArea.h"

// Content refers to each type by the string given here, so a renamed class must keep its string or
// scenes that name it no longer find it.
void RegisterAreaManagerComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<AreaManager>("AreaManager");
    ComponentRegistry::Register<UnlockArea>("UnlockArea");
    ComponentRegistry::Register<GuideArea>("GuideArea");
    ComponentRegistry::Register<DoorController>("DoorController");
    ComponentRegistry::Register<EmployItem>("EmployItem");
    // Goes on the pad the player steps on, while HRItem goes on the office facility and activates
    // that pad.
    ComponentRegistry::Register<HREmployItem>("HREmployItem");
    ComponentRegistry::Register<HRItem>("HRItem");
}
