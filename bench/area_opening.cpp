// The worst frame while an area opens: the Game scene from a new record, then each locked unlock
// pad in turn is paid and opened (its scenery, obstacles and facility change) and the next 30
// frames are timed one by one. Reports the worst single frame, its share of the 16.67 ms frame
// budget, and how many frames went over the budget, over all the areas opened; the slowest
// frames and their stages go to stderr. Frames are paced at 60 a second as in the game (the wait
// is not timed), so work the game hands to a worker thread gets the wall time it has in play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/app/Application.h"
#include "engine/app/FrameStats.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"
#include "game/progression/UnlockArea.h"

namespace {

constexpr double kBudgetMs = 1000.0 / 60;
constexpr int kFramesAfterOpening = 30;

void BM_GameSceneWorstFrameWhileAnAreaOpens(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "fieldshelf-bench-area-opening";
    double worst = 0, meanSum = 0;
    long over = 0, frames = 0, areas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir);
        UserDataManager::ResetForTests();
        {
            engine::World world;
            BootGame(world);
            engine::LoadScene(world, "Game");
            for (int i = 0; i < 120; ++i) world.Step(1.0f / 60);
            engine::FrameStats stats;  // what ran in the slowest frames, printed on stderr
            world.SetStageRecorder(&stats);
            state.ResumeTiming();
            for (UnlockArea* pad : world.FindObjectsOfType<UnlockArea>(true)) {
                if (pad->bIsUnlocked) continue;
                pad->Unlock(true);
                ++areas;
                for (int i = 0; i < kFramesAfterOpening; ++i) {
                    const auto start = std::chrono::steady_clock::now();
                    world.Step(1.0f / 60);
                    const double ms =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                    worst = std::max(worst, ms);
                    meanSum += ms;
                    over += ms > kBudgetMs ? 1 : 0;
                    ++frames;
                    std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
                }
            }
            state.PauseTiming();
            world.SetStageRecorder(nullptr);
            stats.Print(stderr);
        }
        UserDataManager::ResetForTests();
        state.ResumeTiming();
    }
    state.counters["areas_opened"] = static_cast<double>(areas);
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_share_of_budget"] = worst / kBudgetMs;
    state.counters["frames_over_budget"] = static_cast<double>(over);
    state.counters["mean_frame_ms"] = frames ? meanSum / static_cast<double>(frames) : 0.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameSceneWorstFrameWhileAnAreaOpens)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
