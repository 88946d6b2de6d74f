// How fast the Game scene simulates, in game seconds per wall second (the goal is 2000 or more
// for the full game). Each case names the scene's state and its population:
//   full_game        every unlock pad paid and opened (all four customer routes run, every
//                    shelf, desk, plot and machine in use), every cashier hire pad hired once, and
//                    the most workers the record allows (one per post), hired through the record
//                    as a player hires them; the customers and coins are the ones the game spawns.
//   new_record       a new record with the most workers: the first areas only.
//   ..._stress_crowd the same, plus the drawing load of the window (game/characters/Crowd.h, what
//                    `--crowd` adds: 200 more customers kept at 200 as they leave and 2000 coins).
//   full_game_piles_full  the full game after a long run nobody collected: every open coin pile
//                    holds its 200 coins (piles that fill up in play stay full; the counter
//                    coins_resting says how many lie there).
// The scene runs 10 s before the measured frames; every measured frame is one fixed step of
// 1/60 s. The counters say the population during the measurement.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/app/Application.h"
#include "engine/content/SceneLoader.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/World.h"
#include "game/characters/Cashier.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/Crowd.h"
#include "game/characters/Npc_Employee.h"
#include "game/core/GameStartup.h"
#include "game/core/GlobalConfig.h"
#include "game/data/UserDataManager.h"
#include "game/progression/EmployItem.h"
#include "game/progression/UnlockArea.h"
#include "game/world/GoldSpawner.h"
#include "game/world/MoveCoin.h"

namespace {

constexpr float kStep = 1.0f / 60;

// One measured frame, kept out of line so a profiler can count only these:
// valgrind --tool=callgrind --toggle-collect='*MeasuredStep*' build/bench/bench_game_scene ...
[[gnu::noinline]] void MeasuredStep(engine::World& world) { world.Step(kStep); }

enum class Piles { AsTheGameFillsThem, Full };

void BM_GameScene(benchmark::State& state, bool everyAreaOpen, bool stressCrowd,
                  Piles piles = Piles::AsTheGameFillsThem) {
    // One folder per process: two runs at once (a profiled one beside a timed one) must not
    // remove each other's save.
    const auto dir =
        std::filesystem::temp_directory_path() / ("fieldshelf-bench-game-scene-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    UserDataManager::ResetForTests();
    UserDataManager::Instance().Load();
    UserDataManager::Instance().AddLevel(0, GlobalConfig::LevelMax);  // the workers, hired as a player does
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
        int crowdCoins = 0;
        if (stressCrowd) {
            Crowd& crowd = Crowd::Keep(world);
            if (!crowd.Fill()) {
                state.SkipWithError("the game scene has no customer route");
                return;
            }
            crowdCoins = crowd.coins();
        }
        if (piles == Piles::Full)
            for (GoldSpawner* pile : world.FindObjectsOfType<GoldSpawner>()) pile->SpawnGold(200);
        for (int i = 0; i < 600; ++i) world.Step(kStep);

        const engine::NavMesh* mesh = engine::NavMeshSystem::Of(world).mesh();
        const uint64_t queriesBefore = mesh ? mesh->pathQueries() : 0;
        size_t fewest = SIZE_MAX, most = 0;
        long frame = 0;
        for (auto _ : state) {
            MeasuredStep(world);
            if (++frame % 60 != 0) continue;  // counted once a game second: the count is not the load
            const size_t customers = world.FindObjectsOfType<CharacterMovement>().size();
            fewest = std::min(fewest, customers);
            most = std::max(most, customers);
        }
        state.counters["game_s_per_wall_s"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * kStep, benchmark::Counter::kIsRate);
        state.counters["path_queries_per_frame"] =
            static_cast<double>((mesh ? mesh->pathQueries() : 0) - queriesBefore) / static_cast<double>(frame);
        state.counters["areas_opened"] = areas;
        state.counters["customers_fewest"] = static_cast<double>(fewest);
        state.counters["customers_most"] = static_cast<double>(most);
        state.counters["workers"] = static_cast<double>(world.FindObjectsOfType<Npc_Employee>().size());
        state.counters["cashiers"] = static_cast<double>(world.FindObjectsOfType<Cashier>().size());
        state.counters["crowd_coins"] = crowdCoins;
        state.counters["objects"] = static_cast<double>(world.ObjectCount());
        size_t resting = 0;
        for (const MoveCoin* coin : world.FindObjectsOfType<MoveCoin>())
            if (!coin->bStartMove) ++resting;
        state.counters["coins_resting"] = static_cast<double>(resting);
        QuitGame(world);
    }
    UserDataManager::Instance().WaitForSaves();
    UserDataManager::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_GameScene, full_game, true, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3600);
BENCHMARK_CAPTURE(BM_GameScene, full_game_piles_full, true, false, Piles::Full)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3600);
BENCHMARK_CAPTURE(BM_GameScene, new_record, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3600);
BENCHMARK_CAPTURE(BM_GameScene, full_game_stress_crowd, true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3600);
BENCHMARK_CAPTURE(BM_GameScene, new_record_stress_crowd, false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3600);

}  // namespace
