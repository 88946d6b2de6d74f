// Frame cost of the market scene crowded with 200 customers and 20 workers, against the 16.67 ms
// frame budget, and how many path queries the agents make per frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/content/SceneLoader.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/World.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/RoleManager.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"

namespace {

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
    for (int i = 0; i < 200; ++i) {
        engine::GameObject& customer = engine::Instantiate(world, roles.characterPrefab, nullptr,
                                                           roles.waypoints.front()->position());
        if (auto* walk = customer.GetComponent<CharacterMovement>()) walk->SetWaypoints(roles.waypoints);
        if (i % 10 == 9) world.Step(1.0f / 60);  // let them spread out along the route
    }
    for (int i = 0; i < 120; ++i) world.Step(1.0f / 60);

    const engine::NavMesh* mesh = engine::NavMeshSystem::Of(world).mesh();
    const uint64_t queriesBefore = mesh ? mesh->pathQueries() : 0;
    for (auto _ : state) world.Step(1.0f / 60);
    const uint64_t queries = (mesh ? mesh->pathQueries() : 0) - queriesBefore;
    state.counters["path_queries_per_frame"] = static_cast<double>(queries) / static_cast<double>(state.iterations());
    state.counters["characters"] = static_cast<double>(world.FindObjectsOfType<PlayerController>().size() +
                                                       world.FindObjectsOfType<CharacterMovement>().size());
    UserDataManager::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CrowdedMarketFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
