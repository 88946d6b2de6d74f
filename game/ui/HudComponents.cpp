#include "game/ui/HudComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/Item_Notice.h"
#include "game/ui/Panel_Employ.h"
#include "game/ui/Panel_Notice.h"
#include "game/ui/UIManager.h"

void RegisterHudComponents() {
    engine::ComponentRegistry::Register<UIManager>("UIManager");
    engine::ComponentRegistry::Register<Panel_Notice>("Panel_Notice");
    engine::ComponentRegistry::Register<Item_Notice>("Item_Notice");
    engine::ComponentRegistry::Register<Panel_Employ>("Panel_Employ");
}
