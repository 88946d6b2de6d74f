// What the world's own frame loop costs around the hooks it calls: one Step of a world without
// systems, whose components' hooks do next to nothing. Each case names its population:
//   <objects>_objects_<active>_active    objects with a ticking component and one without hooks;
//                                       the others stay inactive (a scene's locked areas)
//   ..._churn                           and each frame one ticking component is disabled and
//                                       another enabled, one object switched off and another on,
//                                       one object made and one destroyed (coins, units)
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/World.h"

namespace {

class Ticking : public engine::Component {
public:
    void OnUpdate() override { ++ticks; }
    void OnLateUpdate() override { ++ticks; }
    long ticks = 0;
};

class Quiet : public engine::Component {};

void BM_FramePasses(benchmark::State& state, int objects, int active, bool churn) {
    engine::World world;
    std::vector<engine::GameObject*> all;
    std::vector<Ticking*> tickers;
    for (int i = 0; i < objects; ++i) {
        engine::GameObject& object = world.CreateObject("object");
        tickers.push_back(&object.AddComponent<Ticking>());
        object.AddComponent<Quiet>();
        if (i >= active) object.SetActive(false);
        all.push_back(&object);
    }
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60);
    std::vector<engine::GameObject*> made;
    size_t frame = 0;
    for (auto _ : state) {
        if (churn) {
            const size_t n = static_cast<size_t>(active);
            tickers[frame % n]->SetEnabled(false);
            tickers[(frame + n / 2) % n]->SetEnabled(true);
            all[(frame + 1) % n]->SetActive(false);
            all[(frame + 1 + n / 2) % n]->SetActive(true);
            engine::GameObject& coin = world.CreateObject("coin");
            coin.AddComponent<Ticking>();
            made.push_back(&coin);
            if (made.size() > 20) {
                world.Destroy(*made.front());
                made.erase(made.begin());
            }
        }
        world.Step(1.0f / 60);
        ++frame;
    }
}

BENCHMARK_CAPTURE(BM_FramePasses, 2000_objects_400_active, 2000, 400, false);
BENCHMARK_CAPTURE(BM_FramePasses, 2000_objects_400_active_churn, 2000, 400, true);
BENCHMARK_CAPTURE(BM_FramePasses, 400_objects_400_active, 400, 400, false);

}  // namespace
