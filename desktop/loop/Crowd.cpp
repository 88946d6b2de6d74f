#include "desktop/loop/Crowd.h"

#include "engine/content/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/RoleManager.h"

namespace desktop {

bool AddCrowd(engine::World& world) {
    if (!RoleManager::InstanceExists()) return false;
    RoleManager& roles = RoleManager::Instance();
    if (roles.waypoints.empty() || !roles.waypoints.front() || roles.characterPrefab.empty()) return false;
    for (int i = 0; i < kCrowdWorkers; ++i) roles.CreateEmployee(2 + i % 2, false);
    const size_t stops = roles.waypoints.size();
    for (int i = 0; i < kCrowdCustomers; ++i) {
        // Spread along the route, so they do not all stand on its first point.
        const engine::Transform* start = roles.waypoints[static_cast<size_t>(i) % stops].get();
        const engine::Vector3 at = start ? start->position() : roles.waypoints.front()->position();
        engine::GameObject& customer = engine::Instantiate(world, roles.characterPrefab, nullptr, at);
        if (auto* walk = customer.GetComponent<CharacterMovement>()) walk->SetWaypoints(roles.waypoints);
    }
    const engine::Prefab coin{"Coin"};
    for (int i = 0; i < kCrowdCoins; ++i) {
        const float x = static_cast<float>(i % 50) * 0.5f - 12.0f, z = static_cast<float>(i / 50) * 0.5f - 10.0f;
        engine::Instantiate(world, coin, nullptr, engine::Vector3{x, 0.05f, z});
    }
    return true;
}

}  // namespace desktop
