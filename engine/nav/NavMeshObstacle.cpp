/*
 * Enabling or disabling an obstacle marks its world's navmesh out of date; nothing is built here.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/nav/NavMeshSystem.h"

namespace engine {

void NavMeshObstacle::OnEnable() { NavMeshSystem::Of(gameObject().world()).MarkDirty(); }

void NavMeshObstacle::OnDisable() { NavMeshSystem::Of(gameObject().world()).MarkDirty(); }

}  // namespace engine
