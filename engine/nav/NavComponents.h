#pragma once
// Makes the navigation components available to scenes and templates by name.
namespace engine {

// Registers NavMeshSurface, NavMeshObstacle and NavMeshAgent with the ComponentRegistry.
void RegisterNavComponents();

}  // namespace engine
