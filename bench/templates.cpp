// Cost of copying the game's own templates, as the spawner and the coin piles do all game long:
// each iteration copies one template into an otherwise empty world and removes the copy again.
//   Customer   12 objects, 7 components (the spawner's customer)
//   Coin        1 object, 2 components (one coin of a pile)
// The removal is part of the cost (an end-of-frame step with nothing else to do).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/core/GameStartup.h"

namespace {

// One measured copy, out of line so a profiler can count only these:
// valgrind --tool=callgrind --toggle-collect='*MeasuredCopy*' build/bench/bench_templates ...
[[gnu::noinline]] engine::GameObject& MeasuredCopy(engine::World& world, const engine::Prefab& prefab) {
    return engine::Instantiate(world, prefab, nullptr, engine::Vector3{1, 0, 2});
}

void BM_Instantiate(benchmark::State& state, const std::string& name) {
    RegisterGameComponents();
    engine::World world;
    const engine::Prefab prefab{name};
    engine::Instantiate(world, prefab);  // the first copy reads and parses the template
    world.Step(1.0f / 60);
    for (auto _ : state) {
        engine::GameObject& copy = MeasuredCopy(world, prefab);
        world.Destroy(copy);
        world.Step(1.0f / 60);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Instantiate, Customer, std::string("Customer"));
BENCHMARK_CAPTURE(BM_Instantiate, Coin, std::string("Coin"));
