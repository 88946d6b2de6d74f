// Trigger and ray cost: bodies among trigger volumes on a 100 x 100 field, stepped at 60 Hz, of
// which a share moves every step and the rest stand still (customers queueing, workers waiting).
// Reports the cost of one trigger step (the physics phase alone, callbacks included) and how many
// such steps fit in the 16.67 ms frame budget, and the cost of one ray cast.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr float kField = 100;
constexpr float kFrameBudget = 1.0f / 60;

class Counter : public Component {
public:
    static inline long events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

struct Field {
    World world;
    std::vector<Transform*> bodies;
    std::vector<Vector3> velocity;
    std::mt19937 rng{20240601};

    Field(int volumes, int bodyCount) {
        std::uniform_real_distribution<float> place(0, kField), size(1, 4), speed(-4, 4);
        for (int i = 0; i < volumes; ++i) {
            GameObject& v = world.CreateObject("Volume");
            v.transform().SetPosition({place(rng), 0, place(rng)});
            if (i % 3 == 0) {
                auto& s = v.AddComponent<SphereCollider>();
                s.SetRadius(size(rng) * 0.5f);
                s.SetTrigger(true);
            } else {
                auto& b = v.AddComponent<BoxCollider>();
                b.SetSize({size(rng), 1, size(rng)});
                b.SetTrigger(true);
            }
            v.AddComponent<Counter>();
        }
        for (int i = 0; i < bodyCount; ++i) {
            GameObject& b = world.CreateObject("Body");
            b.transform().SetPosition({place(rng), 0.5f, place(rng)});
            b.AddComponent<Rigidbody>().isKinematic = true;
            b.AddComponent<BoxCollider>().SetSize({0.8f, 2, 0.8f});
            b.AddComponent<Counter>();
            bodies.push_back(&b.transform());
            velocity.push_back({speed(rng), 0, speed(rng)});
        }
    }

    // The first `moving` bodies walk; the others stand.
    void Move(size_t moving) {
        for (size_t i = 0; i < std::min(moving, bodies.size()); ++i) {
            Vector3 p = bodies[i]->position() + velocity[i] * kFrameBudget;
            if (p.x < 0 || p.x > kField) velocity[i].x = -velocity[i].x;
            if (p.z < 0 || p.z > kField) velocity[i].z = -velocity[i].z;
            bodies[i]->SetPosition(p);
        }
    }
};

void TriggerStep(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const auto moving = static_cast<size_t>(state.range(1) * state.range(2) / 100);
    for (int i = 0; i < 10; ++i) {  // settle the first enters
        field.Move(moving);
        field.world.Step(kFrameBudget);
    }
    PhysicsSystem& physics = PhysicsSystem::Of(field.world);
    Counter::events = 0;
    long contacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.Move(moving);
        state.ResumeTiming();
        physics.Step(Phase::Triggers);
        contacts += static_cast<long>(physics.contactCount());
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["contacts"] = static_cast<double>(contacts) / steps;
    state.counters["events/step"] = static_cast<double>(Counter::events) / steps;
    state.counters["steps_per_frame"] = benchmark::Counter(steps * kFrameBudget, benchmark::Counter::kIsRate);
}
BENCHMARK(TriggerStep)
    ->ArgNames({"volumes", "bodies", "moving_percent"})
    ->Args({300, 200, 100})
    ->Args({3000, 200, 100})
    ->Args({300, 2000, 100})
    ->Args({300, 200, 25})
    ->Args({3000, 200, 25})
    ->Unit(benchmark::kMicrosecond);

// A tap: the main camera's ray through the screen centre onto the field's ground.
void Raycast3D(benchmark::State& state) {
    Field field(300, 200);
    GameObject& ground = field.world.CreateObject("Ground");
    ground.transform().SetPosition({kField / 2, -0.05f, kField / 2});
    ground.AddComponent<BoxCollider>().SetSize({kField, 0.1f, kField});
    field.world.Step(kFrameBudget);
    GameObject& cameraObject = field.world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({50, 30, 20});
    cameraObject.transform().LookAt({50, 0, 50});
    Camera& camera = cameraObject.AddComponent<Camera>();
    long hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += Physics::Raycast(Camera::main()->ScreenPointToRay({640, 360, 0}), hit);
        benchmark::DoNotOptimize(hit);
    }
    (void)camera;
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(Raycast3D)->Unit(benchmark::kMicrosecond);

// A press on the stick: a 2D ray against one layer, here the default one across the field.
void Raycast2D(benchmark::State& state) {
    Field field(300, 200);
    field.world.Step(kFrameBudget);
    for (auto _ : state) {
        RaycastHit2D hit = Physics2D::Raycast({0, 0.5f}, Vector2::right);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(Raycast2D)->Unit(benchmark::kMicrosecond);

}  // namespace
