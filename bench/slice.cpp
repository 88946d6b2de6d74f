// Frame cost of the shipped slice with every plot, pen and machine busy (report it against the
// 16.67 ms frame budget). The scene runs 60 s first so that plots have grown and chickens wander;
// then the player is carried round the farm, a stop every 1.5 s, so it keeps harvesting, feeding
// machines, collecting and stocking while the pens and machines produce.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "engine/app/Application.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"

namespace {

void BM_SliceFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "fieldshelf-bench-slice";
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    UserDataManager::ResetForTests();
    engine::World world;
    BootGame(world);
    engine::LoadScene(world, "Slice");
    for (int i = 0; i < 60 * 60; ++i) world.Step(1.0f / 60);
    engine::Transform& player = world.Find("Player")->transform();
    std::vector<engine::Vector3> stops;
    for (const char* name :
         {"Plot_Wheat", "Machine_Mill", "Plot_Corn", "Machine_Popper", "ChickenSection0", "Machine_Grill", "Plot_Grass",
          "Trough", "MilkSpots", "Machine_Dairy", "Machine_Mill", "Shelf_Bread", "Machine_Popper", "Shelf_Popcorn",
          "Machine_Grill", "Shelf_Chicken", "Machine_Dairy", "Shelf_Cheese"}) {
        if (engine::GameObject* stop = world.Find(name)) stops.push_back(stop->transform().position());
    }
    long frame = 0;
    for (auto _ : state) {
        if (frame++ % 90 == 0) player.SetPosition(stops[static_cast<size_t>(frame / 90) % stops.size()]);
        world.Step(1.0f / 60);
    }
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    UserDataManager::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SliceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
