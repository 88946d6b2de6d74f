// Start-up of the localization: building every language's table from the language table's rows,
// as the boot scene does once. The rows' texts are read from disk on first use and kept, so the
// warm case is what a start costs after the first read; the cold case reads the files too.
#include <benchmark/benchmark.h>

#include "engine/app/Resources.h"
#include "engine/scene/World.h"
#include "game/config/LocalizationManager.h"
#include "game/core/GlobalConfig.h"

namespace {

void LoadLocalizedText(benchmark::State& state, bool cold) {
    engine::World world;
    LocalizationManager& manager = LocalizationManager::Instance();
    manager.LoadLocalizedText();  // reads the rows once
    for (auto _ : state) {
        if (cold) engine::Resources::ClearCache();
        manager.LoadLocalizedText();
        benchmark::DoNotOptimize(manager.localizedText);
    }
    state.counters["rows"] = GlobalConfig::LanguageKeyMax;
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * GlobalConfig::LanguageKeyMax,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoadLocalizedText(benchmark::State& state) { LoadLocalizedText(state, false); }
void BM_LoadLocalizedTextFromDisk(benchmark::State& state) { LoadLocalizedText(state, true); }

}  // namespace

BENCHMARK(BM_LoadLocalizedText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLocalizedTextFromDisk)->Unit(benchmark::kMicrosecond);
