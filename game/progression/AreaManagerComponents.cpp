#include "game/progression/AreaManagerComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/progression/AreaManager.h"

void RegisterAreaManagerComponents() { engine::ComponentRegistry::Register<AreaManager>("AreaManager"); }
