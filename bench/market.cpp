// Frame cost of the Market scene crowded with 200 customers and as many workers as it has posts
// for (20 are asked for; the counter says how many walk), against the 16.67 ms frame budget, and how many path queries the agents make per frame. Customers who finish their
// route leave the scene; between frames (outside the timing) new ones take their places at the
// route's start, so every measured frame has the full crowd. The counters say the crowd's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/app/Application.h"
#include "engine/content/SceneLoader.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/World.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/Npc_Employee.h"
#include "game/characters/RoleManager.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"

namespace {

constexpr size_t kCustomers = 200;

void BM_CrowdedMarketFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "fieldshelf-bench-market";
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    UserDataManager::ResetForTests();
    engine::World world;
    BootGame(world);
    engine::LoadScene(world, "Market");
    RoleManager& roles = RoleManager::Instance();
    for (int i = 0; i < 20; ++i) roles.CreateEmployee(2 + i % 2, false);
    std::vector<engine::Ref<engine::GameObject>> crowd;
    // Tops the crowd up to kCustomers; returns how many were missing.
    auto refill = [&] {
        std::erase_if(crowd, [](const engine::Ref<engine::GameObject>& c) { return !c || c->IsDestroyed(); });
        const size_t missing = kCustomers - crowd.size();
        while (crowd.size() < kCustomers) {
            engine::GameObject& customer =
                engine::Instantiate(world, roles.characterPrefab, nullptr, roles.waypoints.front()->position());
            if (auto* walk = customer.GetComponent<CharacterMovement>()) walk->SetWaypoints(roles.waypoints);
            crowd.emplace_back(&customer);
        }
        return missing;
    };
    for (int i = 0; i < 20; ++i) {
        // Ten at a time, so they spread out along the route.
        for (int k = 0; k < 10 && crowd.size() < kCustomers; ++k) {
            engine::GameObject& customer =
                engine::Instantiate(world, roles.characterPrefab, nullptr, roles.waypoints.front()->position());
            if (auto* walk = customer.GetComponent<CharacterMovement>()) walk->SetWaypoints(roles.waypoints);
            crowd.emplace_back(&customer);
        }
        world.Step(1.0f / 60);
    }
    for (int i = 0; i < 120; ++i) {
        world.Step(1.0f / 60);
        refill();
    }

    const engine::NavMesh* mesh = engine::NavMeshSystem::Of(world).mesh();
    const uint64_t queriesBefore = mesh ? mesh->pathQueries() : 0;
    size_t replaced = 0, fewest = kCustomers;
    for (auto _ : state) {
        world.Step(1.0f / 60);
        state.PauseTiming();
        size_t alive = 0;
        for (const auto& c : crowd) alive += c && !c->IsDestroyed() ? 1 : 0;
        fewest = std::min(fewest, alive);
        replaced += refill();
        state.ResumeTiming();
    }
    const uint64_t queries = (mesh ? mesh->pathQueries() : 0) - queriesBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["path_queries_per_frame"] = static_cast<double>(queries) / frames;
    // The crowd at the end of the fewest-peopled measured frame, and how many joined per frame.
    state.counters["customers_fewest"] = static_cast<double>(fewest);
    state.counters["customers_replaced_per_frame"] = static_cast<double>(replaced) / frames;
    state.counters["workers"] = static_cast<double>(world.FindObjectsOfType<Npc_Employee>().size());
    UserDataManager::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CrowdedMarketFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
