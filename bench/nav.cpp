// Navigation cost: building the navmesh of a 40 x 40 floor with 20 obstacles, updating it after
// one obstacle moved, one path query across it, one frame of 200 walking agents (with and
// without avoidance) and one of 200 agents of which 180 stand. A frame at 60 Hz has 16.67 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/nav/NavBox.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

// A 40 x 40 floor with a 5 x 4 grid of 2 x 2 crates.
void BuildFarm(World& world) {
    GameObject& floor = world.CreateObject("floor");
    floor.AddComponent<NavMeshSurface>().size = {40, 0, 40};
    for (int i = 0; i < 20; ++i) {
        GameObject& crate = world.CreateObject("crate");
        crate.transform().SetPosition({-14.0f + 7.0f * (i % 5), 1, -12.0f + 8.0f * (i / 5)});
        crate.AddComponent<NavMeshObstacle>().size = {2, 2, 2};
    }
}

NavMeshInput FarmInput(World& world) {
    NavMeshInput input;
    for (auto* s : world.FindObjectsOfType<NavMeshSurface>()) s->Box().AppendTopFace(input.walkable);
    for (auto* o : world.FindObjectsOfType<NavMeshObstacle>()) input.obstacles.push_back(o->Box().Volume());
    return input;
}

void BM_NavMeshBuild40x40With20Obstacles(benchmark::State& state) {
    World world;
    BuildFarm(world);
    const NavMeshInput input = FarmInput(world);
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = NavMesh::Build(input, NavMeshSettings{});
        polygons = mesh ? mesh->polygonCount() : 0;
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuild40x40With20Obstacles)->Unit(benchmark::kMillisecond);

void BM_NavMeshUpdateAfterOneObstacleMoved(benchmark::State& state) {
    World world;
    BuildFarm(world);
    NavMeshInput input = FarmInput(world);
    auto mesh = NavMesh::Build(input, NavMeshSettings{});
    NavObstacleVolume& moving = input.obstacles[7];
    int tiles = 0;
    float step = 0.5f;
    for (auto _ : state) {
        for (Vector3& p : moving.footprint) p.x += step;
        step = -step;  // back and forth within its tile
        tiles = mesh->Update(input);
    }
    state.counters["tiles_rebuilt"] = tiles;
    state.counters["tiles"] = mesh->tileCount();
}
BENCHMARK(BM_NavMeshUpdateAfterOneObstacleMoved)->Unit(benchmark::kMillisecond);

void BM_NavMeshPathAcrossTheFarm(benchmark::State& state) {
    World world;
    BuildFarm(world);
    NavMesh* mesh = NavMeshSystem::Of(world).mesh();
    size_t corners = 0;
    for (auto _ : state) {
        const NavMeshPath path = mesh->CalculatePath({-19, 0, -19}, {19, 0, 18});
        corners = path.corners.size();
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_NavMeshPathAcrossTheFarm)->Unit(benchmark::kMicrosecond);

void BM_NavFrameOf200WalkingAgents(benchmark::State& state) {
    World world;
    BuildFarm(world);
    const bool avoid = state.range(0) != 0;
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> goals;
    for (int i = 0; i < 200; ++i) {
        GameObject& o = world.CreateObject("walker");
        const Vector3 start{-18.0f + 0.9f * (i % 40), 0, -18.5f + 1.3f * (i / 40)};
        o.transform().SetPosition(start);
        auto& agent = o.AddComponent<NavMeshAgent>();
        agent.SetObstacleAvoidanceType(avoid ? ObstacleAvoidanceType::HighQuality : ObstacleAvoidanceType::None);
        const Vector3 goal{-start.x, 0, 18.5f - 1.3f * (i / 40)};
        agent.SetDestination(goal);
        agents.push_back(&agent);
        goals.push_back(start);
    }
    for (auto _ : state) {
        world.Step(1.0f / 60);
        // Walk back and forth so every frame has the whole crowd on the move.
        for (size_t i = 0; i < agents.size(); ++i) {
            if (agents[i]->hasPath()) continue;
            const Vector3 next = goals[i];
            goals[i] = agents[i]->transform().position();
            agents[i]->SetDestination(next);
        }
    }
    state.counters["agents"] = static_cast<double>(agents.size());
}
BENCHMARK(BM_NavFrameOf200WalkingAgents)->ArgName("avoidance")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A queue-like crowd: 200 agents with avoidance on, 180 of them standing where they were put,
// with nowhere to go (in rows 1.3 apart), and 20 walking back and forth past them. What standing
// agents cost.
void BM_NavFrameOf200AgentsOf180Standing(benchmark::State& state) {
    World world;
    BuildFarm(world);
    std::vector<NavMeshAgent*> walkers;
    std::vector<Vector3> goals;
    for (int i = 0; i < 200; ++i) {
        GameObject& o = world.CreateObject(i < 20 ? "walker" : "stander");
        const Vector3 start{-18.0f + 0.9f * (i % 40), 0, -18.5f + 1.3f * (i / 40)};
        o.transform().SetPosition(start);
        auto& agent = o.AddComponent<NavMeshAgent>();
        if (i >= 20) continue;
        const Vector3 goal{-start.x, 0, 18.5f - 1.3f * (i / 40)};
        agent.SetDestination(goal);
        walkers.push_back(&agent);
        goals.push_back(start);
    }
    for (auto _ : state) {
        world.Step(1.0f / 60);
        for (size_t i = 0; i < walkers.size(); ++i) {
            if (walkers[i]->hasPath()) continue;
            const Vector3 next = goals[i];
            goals[i] = walkers[i]->transform().position();
            walkers[i]->SetDestination(next);
        }
    }
    state.counters["agents"] = 200;
    state.counters["walking"] = static_cast<double>(walkers.size());
}
BENCHMARK(BM_NavFrameOf200AgentsOf180Standing)->Unit(benchmark::kMicrosecond);

}  // namespace
