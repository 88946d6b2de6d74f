// The CPU cost of one frame's draw lists (no graphics calls): a field of looks, the kind the
// slice shows, at scale. A tenth of the objects are walking, carrying characters (an Animator
// with "Move" and "Carry" set, so every frame poses them) with a stack of four carried units
// under them; the rest are boxes, spheres, cylinders and coin planes on the ground. Reports the
// cost of building the lists and the share of the 16.67 ms frame budget it takes.
//
// BM_GameSceneFullCrowdDrawList does the same for the game scene with its models at full load,
// for the whole scene and for what the play camera sees, and counts what the renderer submits.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include <filesystem>

#include "desktop/scene/CameraSetup.h"
#include "desktop/scene/DrawList.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/camera/Camera.h"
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

// What the renderer is given for the list: vertices and triangles its instances submit.
struct Submitted {
    size_t vertices = 0, triangles = 0, drawCalls = 0;
};

Submitted SubmittedBy(const desktop::DrawList& list, const desktop::ModelLibrary& models) {
    Submitted total;
    auto add = [&](size_t instances, size_t vertices, size_t indices) {
        if (instances == 0) return;
        total.vertices += instances * vertices;
        total.triangles += instances * indices / 3;
        ++total.drawCalls;
    };
    for (size_t p = 0; p < list.modelParts.size(); ++p)
        add(list.modelParts[p].size(), models.Part(p).vertices.size(), models.Part(p).indices.size());
    for (int k = 0; k < desktop::kMeshKinds; ++k) {
        const desktop::MeshData mesh = desktop::BuildMesh(static_cast<desktop::MeshKind>(k));
        const size_t instances = list.opaque[static_cast<size_t>(k)].size() +
                                 list.translucent[static_cast<size_t>(k)].size() +
                                 (k == static_cast<int>(desktop::MeshKind::Blob) ? list.blobs.size() : 0);
        add(instances, mesh.vertices.size(), mesh.indices.size());
    }
    return total;
}

// The game scene at its largest: every section and room, 200 customers, 20 workers and 2000
// coins, after the crowd has walked two seconds. With `in_view` 1 the list is built as `play
// --crowd` builds it, for what its camera sees at 1280×720; with 0, for the whole scene.
void BM_GameSceneFullCrowdDrawList(benchmark::State& state) {
    const bool inView = state.range(0) != 0;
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
        desktop::CameraSetup cameraSetup;
        cameraSetup.Ensure(world);
        for (int i = 0; i < 120; ++i) {
            world.Step(1.0f / 60);
            cameraSetup.Ensure(world);
        }
        desktop::DrawListBuilder builder;
        if (inView) {
            constexpr float kAspect = 1280.0f / 720.0f;
            cameraSetup.Frame(world, kAspect);
            const engine::Camera& camera = *cameraSetup.Ensure(world);
            builder.SetViewRotation(camera.transform().rotation());
            builder.SetViewFrustum(desktop::ProjectionMatrix(camera, kAspect) * desktop::ViewMatrix(camera));
        }
        desktop::DrawList list;
        float seconds = 2;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            builder.Build(world, seconds, list);
            benchmark::DoNotOptimize(list.modelParts.data());
            seconds += 1.0f / 60;
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        const Submitted submitted = SubmittedBy(list, builder.models());
        state.counters["objects"] = static_cast<double>(world.ObjectCount());
        state.counters["instances"] = static_cast<double>(list.InstanceCount());
        state.counters["draw_calls"] = static_cast<double>(submitted.drawCalls);
        state.counters["vertices"] = static_cast<double>(submitted.vertices);
        state.counters["triangles"] = static_cast<double>(submitted.triangles);
        state.counters["budget_pct"] = 100.0 * spent.count() / static_cast<double>(state.iterations()) / kFrameBudget;
    }
    UserDataManager::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameSceneFullCrowdDrawList)
    ->ArgName("in_view")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace
