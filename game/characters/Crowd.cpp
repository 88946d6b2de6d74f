/*
 * Fills the scene once with workers, customers and coins, then keeps the number of customers up.
 * Each update retries the fill until the scene is ready; from then on filled_ sends updates to the
 * refill, which replaces customers that were destroyed. Both take the prefab and the route from
 * RoleManager.
 */
#include "game/characters/Crowd.h"

#include <algorithm>

#include "engine/content/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/RoleManager.h"

namespace {

// Only the first waypoint must be non-null: it is dereferenced without a check, while later null
// entries fall back to it.
bool SceneReady() {
    if (!RoleManager::InstanceExists()) return false;
    const RoleManager& roles = RoleManager::Instance();
    return !roles.waypoints.empty() && roles.waypoints.front() && !roles.characterPrefab.empty();
}

}  // namespace

Crowd& Crowd::Keep(engine::World& world) {
    engine::GameObject& keeper = world.CreateObject("Crowd");
    world.DontDestroyOnLoad(keeper);
    return keeper.AddComponent<Crowd>();
}

void Crowd::OnUpdate() {
    if (filled_) Refill();
    else Fill();
}

// Skips destroyed customers, which stay in the list until the next refill erases them.
int Crowd::customers() const {
    return static_cast<int>(std::count_if(customers_.begin(), customers_.end(),
                                          [](const auto& customer) { return customer && !customer->IsDestroyed(); }));
}

void Crowd::AddCustomer(const engine::Transform& start) {
    RoleManager& roles = RoleManager::Instance();
    engine::GameObject& customer =
        engine::Instantiate(gameObject().world(), roles.characterPrefab, nullptr, start.position());
    if (auto* walk = customer.GetComponent<CharacterMovement>()) walk->SetWaypoints(roles.waypoints);
    customers_.emplace_back(&customer);
}

bool Crowd::Fill() {
    if (filled_) return true;
    if (!SceneReady()) return false;
    RoleManager& roles = RoleManager::Instance();
    // No more workers than the scene has posts for: the rest would only be warned about.
    const int posts = std::max(static_cast<int>(roles.Pos_Employee.size()) - roles.employeeIndex, 0);
    const int hiredBefore = roles.employeeIndex;
    for (int i = 0; i < std::min(kWorkers, posts); ++i) roles.CreateEmployee(2 + i % 2, false);
    // Counts hires by how far employeeIndex moved, not by the calls made.
    workers_ = roles.employeeIndex - hiredBefore;
    const size_t stops = roles.waypoints.size();
    // With 3 stops, customers 0 to 4 start at stops 0, 1, 2, 0, 1.
    for (int i = 0; i < kCustomers; ++i) {
        // Spread along the route, so they do not all stand on its first point.
        const engine::Transform* start = roles.waypoints[static_cast<size_t>(i) % stops].get();
        AddCustomer(start ? *start : *roles.waypoints.front());
    }
    // Coins lie in piles of 100 (five by four, five high), as payments pile up by the desks.
    const engine::Prefab coin{"Coin"};
    for (int i = 0; i < kCoins; ++i) {
        // Coin 237 is number 37 of pile 2: column 2, row 3, layer 1, so x = 0.72, z = -8.92, y =
        // 0.14.
        const int pile = i / 100, at = i % 100;
        const float x = static_cast<float>(pile % 5) * 4.0f - 8.0f + static_cast<float>(at % 5) * 0.36f;
        const float z = static_cast<float>(pile / 5) * 4.0f - 10.0f + static_cast<float>((at / 5) % 4) * 0.36f;
        const float y = 0.05f + static_cast<float>(at / 20) * 0.09f;
        engine::Instantiate(gameObject().world(), coin, nullptr, engine::Vector3{x, y, z});
    }
    coins_ = kCoins;
    filled_ = true;
    return true;
}

int Crowd::Refill() {
    if (!filled_ || !SceneReady()) return 0;
    // Must come before the loop, whose size check would otherwise count destroyed customers as
    // present.
    std::erase_if(customers_, [](const auto& customer) { return !customer || customer->IsDestroyed(); });
    int added = 0;
    for (; static_cast<int>(customers_.size()) < kCustomers; ++added)
        AddCustomer(*RoleManager::Instance().waypoints.front());
    return added;
}
