// Cost of a frame of touch input with many fingers: begin, move and lift thousands of fingers in
// one frame each. Linear in the fingers (the lookups are hashed); 4x the fingers should cost about
// 4x, not 16x.
#include <benchmark/benchmark.h>

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

static void BM_ManyFingersOneFrameEach(benchmark::State& state) {
    const int fingers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine::World world;
        engine::InputSystem& input = engine::InputSystem::Of(world);
        for (int f = 0; f < fingers; ++f) input.TouchBegin(f, {float(f), 0});
        world.Step(1.0f / 60);
        for (int f = 0; f < fingers; ++f) input.TouchMove(f, {float(f), 1});
        world.Step(1.0f / 60);
        for (int f = 0; f < fingers; ++f) input.TouchEnd(f, {float(f), 1});
        world.Step(1.0f / 60);
    }
    state.SetComplexityN(fingers);
}
BENCHMARK(BM_ManyFingersOneFrameEach)
    ->RangeMultiplier(4)
    ->Range(1000, 16000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
