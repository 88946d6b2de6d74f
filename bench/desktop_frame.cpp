// The CPU cost of one frame's draw lists (no graphics calls): a field of looks, the kind the
// slice shows, at scale. A tenth of the objects are walking, carrying characters (an Animator
// with "Move" and "Carry" set, so every frame poses them) with a stack of four carried units
// under them; the rest are boxes, spheres, cylinders and coin planes on the ground. Reports the
// cost of building the lists and the share of the 16.67 ms frame budget it takes.
//
// BM_GameSceneFullDrawList does the same for the game scene with its models at full load: every
// section and room, 200 customers, 20 workers and 2000 coins, after the crowd has walked a while.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include <filesystem>

#include "desktop/scene/DrawList.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/characters/Crowd.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60;

struct Field {
    engine::World world;

    explicit Field(int objects) {
        std::mt19937 rng(20240611);
        std::uniform_real_distribution<float> place(-50, 50), turn(0, 360);
        engine::GameObject& ground = world.CreateObject("Ground");
        ground.look = {"plane", "#7fbf5a", {100, 0.1f, 100}, ""};
        const char* meshes[] = {"box", "sphere", "cylinder", "plane"};
        int made = 1;
        while (made < objects) {
            if (made % 10 == 1 && made + 5 <= objects) {
                engine::GameObject& walker = world.CreateObject("Walker");
                walker.look = {"capsule", "#3b7dd8", {0.8f, 1.8f, 0.8f}, ""};
                walker.transform().SetPosition({place(rng), 0, place(rng)});
                walker.transform().SetEulerAngles({0, turn(rng), 0});
                auto& animator = walker.AddComponent<engine::Animator>();
                animator.SetBool("Move", true);
                animator.SetBool("Carry", true);
                animator.speed = 3.5f;
                for (int i = 0; i < 4; ++i) {
                    engine::GameObject& unit = world.CreateObject("Unit", &walker);
                    unit.transform().SetLocalPosition({0, 1.0f + 0.32f * static_cast<float>(i), 0.55f});
                    unit.look = {"sphere", "#e8c547", {0.4f, 0.4f, 0.4f}, ""};
                }
                made += 5;
                continue;
            }
            engine::GameObject& item = world.CreateObject("Item");
            item.look = {meshes[made % 4], "#9aa5b1", {1.2f, 1.0f, 1.2f}, made % 50 == 0 ? "Shelf" : ""};
            item.transform().SetPosition({place(rng), 0, place(rng)});
            item.transform().SetEulerAngles({0, turn(rng), 0});
            ++made;
        }
    }
};

void BM_BuildDrawList(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)));
    desktop::DrawListBuilder builder;
    desktop::DrawList list;
    float seconds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        builder.Build(field.world, seconds, list);
        benchmark::DoNotOptimize(list.opaque[0].data());
        seconds += 1.0f / 60;
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["objects"] = static_cast<double>(field.world.ObjectCount());
    state.counters["instances"] = static_cast<double>(list.InstanceCount());
    // Percent of a 60 Hz frame spent building the lists.
    state.counters["budget_pct"] = 100.0 * spent.count() / static_cast<double>(state.iterations()) / kFrameBudget;
}
BENCHMARK(BM_BuildDrawList)->ArgName("objects")->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_GameSceneFullDrawList(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "fieldshelf-bench-desktop-frame";
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    UserDataManager::ResetForTests();
    {
        engine::World world;
        BootGame(world);
        engine::LoadScene(world, "Game");
        if (!Crowd::Keep(world).Fill()) {
            state.SkipWithError("the game scene has no customer route");
            return;
        }
        for (int i = 0; i < 120; ++i) world.Step(1.0f / 60);
        desktop::DrawListBuilder builder;
        desktop::DrawList list;
        float seconds = 2;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            builder.Build(world, seconds, list);
            benchmark::DoNotOptimize(list.modelParts.data());
            seconds += 1.0f / 60;
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        size_t batches = 0;
        for (const auto& part : list.modelParts) batches += part.empty() ? 0 : 1;
        for (const auto& mesh : list.opaque) batches += mesh.empty() ? 0 : 1;
        state.counters["objects"] = static_cast<double>(world.ObjectCount());
        state.counters["instances"] = static_cast<double>(list.InstanceCount());
        state.counters["draw_calls"] = static_cast<double>(batches);
        state.counters["budget_pct"] = 100.0 * spent.count() / static_cast<double>(state.iterations()) / kFrameBudget;
    }
    UserDataManager::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameSceneFullDrawList)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
