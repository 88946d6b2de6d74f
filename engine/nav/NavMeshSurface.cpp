/*
 * Enabling or disabling a surface marks its world's navmesh out of date; nothing is built here.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/nav/NavMeshSystem.h"

namespace engine {

void NavMeshSurface::OnEnable() { NavMeshSystem::Of(gameObject().world()).MarkDirty(); }

void NavMeshSurface::OnDisable() { NavMeshSystem::Of(gameObject().world()).MarkDirty(); }

}  // namespace engine
