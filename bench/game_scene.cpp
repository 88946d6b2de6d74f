// How fast the Game scene simulates at full load, in game seconds per wall second (the goal is
// 2000 or more). The scene starts from a new record; with every_area_open=1 each unlock pad is
// paid and opened and each cashier hire pad hired once, so every shelf, desk, plot and machine is
// in use and all four customer routes run; with 0 the scene stays as a new record leaves it (what
// `headless --crowd` runs). Then the full crowd comes in (game/characters/Crowd.h: 200 customers,
// kept at 200 as they leave, a worker on each of the scene's posts, 2000 coins) and the scene runs
// 10 s before the measured frames. Every measured frame is one fixed step of 1/60 s; the counters
// say the scene's population during the measurement.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/characters/Cashier.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/Crowd.h"
#include "game/characters/Npc_Employee.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"
#include "game/progression/EmployItem.h"
#include "game/progression/UnlockArea.h"

namespace {

constexpr float kStep = 1.0f / 60;

void BM_GameSceneFullCrowd(benchmark::State& state) {
    const bool everyAreaOpen = state.range(0) != 0;
    const auto dir = std::filesystem::temp_directory_path() / "fieldshelf-bench-game-scene";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    UserDataManager::ResetForTests();
    {
        engine::World world;
        BootGame(world);
        engine::LoadScene(world, "Game");
        for (int i = 0; i < 120; ++i) world.Step(kStep);
        int areas = 0;
        if (everyAreaOpen) {
            for (UnlockArea* pad : world.FindObjectsOfType<UnlockArea>(true)) {
                if (pad->bIsUnlocked) continue;
                pad->Unlock(true);
                ++areas;
                world.Step(kStep);
            }
            for (EmployItem* pad : world.FindObjectsOfType<EmployItem>(true)) pad->Unlock(false);
        }
        Crowd& crowd = Crowd::Keep(world);
        if (!crowd.Fill()) {
            state.SkipWithError("the game scene has no customer route");
            return;
        }
        for (int i = 0; i < 600; ++i) world.Step(kStep);

        size_t fewest = SIZE_MAX, most = 0;
        long frame = 0;
        for (auto _ : state) {
            world.Step(kStep);
            if (++frame % 60 != 0) continue;  // counted once a game second: the count is not the load
            const size_t customers = world.FindObjectsOfType<CharacterMovement>().size();
            fewest = std::min(fewest, customers);
            most = std::max(most, customers);
        }
        state.counters["game_s_per_wall_s"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * kStep, benchmark::Counter::kIsRate);
        state.counters["areas_opened"] = areas;
        // Every customer in the scene: the crowd's 200 and those the routes send.
        state.counters["customers_fewest"] = static_cast<double>(fewest);
        state.counters["customers_most"] = static_cast<double>(most);
        state.counters["workers"] = static_cast<double>(world.FindObjectsOfType<Npc_Employee>().size());
        state.counters["cashiers"] = static_cast<double>(world.FindObjectsOfType<Cashier>().size());
        state.counters["coins"] = crowd.coins();
        state.counters["objects"] = static_cast<double>(world.ObjectCount());
        QuitGame(world);
    }
    UserDataManager::Instance().WaitForSaves();
    UserDataManager::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameSceneFullCrowd)
    ->ArgName("every_area_open")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3600);

}  // namespace
