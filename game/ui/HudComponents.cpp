/*
 * Registers each interface component type under a string equal to its class name, so that scenes
 * can refer to it by that name. The calls are independent of each other, and none of them creates
 * a component here. Several component headers only forward-declare the types their references
 * point to, such as Button, Image, Text and CropItem; their full definitions are included above
 * the point where the Register templates are instantiated.
 */
#include "game/ui/HudComponents.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/UpdateManager.h"
#include "game/ui/CropCreateItem.h"
#include "game/ui/CropSelectPad.h"
#include "game/ui/EmployUIItem.h"
#include "game/ui/Item_Language.h"
#include "game/ui/Item_Notice.h"
#include "game/ui/Item_Recharge.h"
#include "game/ui/Panel_Coin.h"
#include "game/ui/Panel_Crop.h"
#include "game/ui/Panel_Employ.h"
#include "game/ui/Panel_Language.h"
#include "game/ui/Panel_Main.h"
#include "game/ui/Panel_Notice.h"
#include "game/ui/Panel_Offline.h"
#include "game/ui/Panel_Rate.h"
#include "game/ui/Panel_Setting.h"
#include "game/ui/Panel_Store.h"
#include "game/ui/UIManager.h"
#include "game/world/CropItem.h"

void RegisterHudComponents() {
    using engine::ComponentRegistry;
    // The string is separate from the template argument: renaming a class does not change the name
    // scenes use, and changing the string breaks scenes that still hold the old one.
    ComponentRegistry::Register<UIManager>("UIManager");
    ComponentRegistry::Register<Panel_Notice>("Panel_Notice");
    ComponentRegistry::Register<Item_Notice>("Item_Notice");
    ComponentRegistry::Register<Panel_Main>("Panel_Main");
    ComponentRegistry::Register<Panel_Employ>("Panel_Employ");
    ComponentRegistry::Register<EmployUIItem>("EmployUIItem");
    ComponentRegistry::Register<Panel_Coin>("Panel_Coin");
    ComponentRegistry::Register<Panel_Offline>("Panel_Offline");
    ComponentRegistry::Register<Panel_Store>("Panel_Store");
    ComponentRegistry::Register<Item_Recharge>("Item_Recharge");
    ComponentRegistry::Register<Panel_Rate>("Panel_Rate");
    ComponentRegistry::Register<Panel_Crop>("Panel_Crop");
    ComponentRegistry::Register<CropCreateItem>("CropCreateItem");
    ComponentRegistry::Register<CropSelectPad>("CropSelectPad");
    ComponentRegistry::Register<Panel_Setting>("Panel_Setting");
    ComponentRegistry::Register<Panel_Language>("Panel_Language");
    ComponentRegistry::Register<Item_Language>("Item_Language");
    // Not a panel or a row: it needs an instance in a scene for its start and update calls to run.
    ComponentRegistry::Register<UpdateManager>("UpdateManager");
}
