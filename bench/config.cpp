// Cost of one config row lookup as the game makes it: every capacity refresh, sale and panel
// opening reads and parses its row afresh (the text itself is cached after the first read).
#include <benchmark/benchmark.h>

#include "engine/scene/World.h"
#include "game/config/ConfLevelData.h"
#include "game/config/ConfigManager.h"

static void BM_LoadLevelRow(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) {
        ConfLevelData row = ConfigManager::Instance().LoadConfigData<ConfLevelData>(2);
        benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_LoadLevelRow);
