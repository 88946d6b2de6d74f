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
    // Coins lie in piles of 100 (five by four, five high), as payments pile up by the desks.
    const engine::Prefab coin{"Coin"};
    for (int i = 0; i < kCrowdCoins; ++i) {
        const int pile = i / 100, at = i % 100;
        const float x = static_cast<float>(pile % 5) * 4.0f - 8.0f + static_cast<float>(at % 5) * 0.36f;
        const float z = static_cast<float>(pile / 5) * 4.0f - 10.0f + static_cast<float>((at / 5) % 4) * 0.36f;
        const float y = 0.05f + static_cast<float>(at / 20) * 0.09f;
        engine::Instantiate(world, coin, nullptr, engine::Vector3{x, y, z});
    }
    return true;
}

}  // namespace desktop
