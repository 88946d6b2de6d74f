/*
 * Pairs each navigation component type with the exact string scenes and templates refer to it by,
 * so the strings must match that content.
 */
#include "engine/nav/NavComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavComponents() {
    ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface");
    ComponentRegistry::Register<NavMeshObstacle>("NavMeshObstacle");
    ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent");
}

}  // namespace engine
