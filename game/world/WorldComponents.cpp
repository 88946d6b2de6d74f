// The world items' component types as content names them.
#include "game/world/WorldComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/world/CattleItem.h"
#include "game/world/ChickenItem.h"
#include "game/world/ChickenSectionItem.h"
#include "game/world/CropItem.h"
#include "game/world/FruitItem.h"
#include "game/world/GoldSpawner.h"
#include "game/world/GrassItem.h"
#include "game/world/MilkItem.h"
#include "game/world/MoveCoin.h"
#include "game/world/ProductItem.h"
#include "game/world/ProductionItem.h"
#include "game/world/ShelvesItem.h"
#include "game/world/StartUnlocked.h"

// Content finds a type by the string given here, not by its C++ name. The two agree today, but
// nothing ties them together: renaming a class leaves its content name alone, while changing a
// string cuts off scenes and templates that still use the old one. A new world item needs its
// include and a line here before content can name it.
void RegisterWorldComponents() {
    using engine::ComponentRegistry;
    // The names must stay distinct, since one name can stand for only one type.
    ComponentRegistry::Register<FruitItem>("FruitItem");
    ComponentRegistry::Register<CropItem>("CropItem");
    ComponentRegistry::Register<ChickenItem>("ChickenItem");
    ComponentRegistry::Register<ChickenSectionItem>("ChickenSectionItem");
    ComponentRegistry::Register<MilkItem>("MilkItem");
    ComponentRegistry::Register<CattleItem>("CattleItem");
    ComponentRegistry::Register<GrassItem>("GrassItem");
    ComponentRegistry::Register<ProductItem>("ProductItem");
    ComponentRegistry::Register<ProductionItem>("ProductionItem");
    ComponentRegistry::Register<ShelvesItem>("ShelvesItem");
    ComponentRegistry::Register<GoldSpawner>("GoldSpawner");
    ComponentRegistry::Register<MoveCoin>("MoveCoin");
    ComponentRegistry::Register<StartUnlocked>("StartUnlocked");
}
