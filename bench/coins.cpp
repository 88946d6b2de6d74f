// Cost of a full coin pile: 200 coins placed in batches, then collected in one walk-through by the
// player's character (every arriving coin credits 10 and saves the record), with the saves written
// in the frame and in the background. Reports the frames
// each phase takes and the wall time per phase and per frame against the 16.67 ms budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/app/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/characters/PlayerController.h"
#include "game/data/UserDataManager.h"
#include "game/world/GoldSpawner.h"
#include "game/world/MoveCoin.h"
#include "game/world/WorldComponents.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kCoins = 200;

size_t Resting(const GoldSpawner& pile) {
    return static_cast<size_t>(std::count_if(pile.goldReferences.begin(), pile.goldReferences.end(),
                                             [](const auto& c) { return c && !c->bStartMove; }));
}

}  // namespace

static void BM_CoinPilePlaceAndCollect(benchmark::State& state) {
    testing_support::TempDir data;
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() / "Templates");
    std::ofstream(content.path() / "Templates" / "Coin.json")
        << R"({"name": "Coin", "components": [{"type": "MoveCoin", "bCanGet": true},
              {"type": "SphereCollider", "isTrigger": true, "radius": 0.1}]})";
    const std::filesystem::path previousContent = engine::Resources::ContentRoot();
    // The save pass phrase comes from the shipped settings.
    std::filesystem::copy_file(previousContent / "settings.json", content.path() / "settings.json");
    engine::Resources::SetContentRoot(content.path());
    engine::Resources::ClearCache();
    engine::Application::SetPersistentDataPath(data.path());
    RegisterWorldComponents();

    double placeFrames = 0, collectFrames = 0, placeMs = 0, collectMs = 0, worstFrameMs = 0;
    for (auto _ : state) {
        UserDataManager::ResetForTests();
        UserDataManager::Instance().SetBackgroundSaving(state.range(0) != 0);
        UserDataManager::Instance().Load();
        engine::World world;
        engine::GameObject& pileObject = world.CreateObject("Pile");
        auto& pile = pileObject.AddComponent<GoldSpawner>();
        pile.goldPrefab = {"Coin"};
        engine::GameObject& player = world.CreateObject("Player");
        player.SetTag("Player");
        player.transform().SetPosition({50, 0, 50});
        player.AddComponent<engine::Rigidbody>();
        player.AddComponent<engine::BoxCollider>().SetSize({8, 10, 8});
        auto& pc = player.AddComponent<PlayerController>();
        pc.isPlayer = true;
        world.Step(kStep);

        auto frame = [&] {
            const auto start = std::chrono::steady_clock::now();
            world.Step(kStep);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worstFrameMs = std::max(worstFrameMs, ms);
            return ms;
        };

        // A phase that does not end within a minute of game time is broken content, not a result.
        constexpr int kMostFrames = 3600;
        pile.SpawnGold(kCoins);
        int f = 0;
        for (; Resting(pile) < kCoins && f < kMostFrames; ++f) {
            placeMs += frame();
            ++placeFrames;
        }
        const int64_t target = UserDataManager::Instance().GetCoin() + 10 * kCoins;
        player.transform().SetPosition({0, 2, 0});
        for (f = 0; UserDataManager::Instance().GetCoin() < target && f < kMostFrames; ++f) {
            collectMs += frame();
            ++collectFrames;
        }
        if (f == kMostFrames) {
            state.SkipWithError("the pile was never placed and collected");
            break;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["place_frames"] = placeFrames / n;
    state.counters["collect_frames"] = collectFrames / n;
    state.counters["place_ms"] = placeMs / n;
    state.counters["collect_ms"] = collectMs / n;
    state.counters["place_ms_per_frame"] = placeMs / placeFrames;
    state.counters["collect_ms_per_frame"] = collectMs / collectFrames;
    state.counters["worst_frame_ms"] = worstFrameMs;
    UserDataManager::ResetForTests();
    engine::Resources::SetContentRoot(previousContent);
    engine::Resources::ClearCache();
}
// Argument 0: every coin's save is written before the frame goes on (as it once was); 1: saves go
// to the background writer and the frame only hands them over.
BENCHMARK(BM_CoinPilePlaceAndCollect)->ArgName("background")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
