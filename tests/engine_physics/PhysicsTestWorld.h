#pragma once
// A small world for the physics tests: volumes, bodies, and a journal of every trigger callback
// as "receiver+other" (enter) or "receiver-other" (exit).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace physics_test {

using namespace engine;

class Probe : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::function<void(Collider&)> onEnter, onExit;

    void OnTriggerEnter(Collider& other) override {
        if (journal) journal->push_back(gameObject().name() + "+" + other.gameObject().name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        if (journal) journal->push_back(gameObject().name() + "-" + other.gameObject().name());
        if (onExit) onExit(other);
    }
};

class PhysicsWorldTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60;

    // A trigger volume without a body.
    GameObject& Volume(const std::string& name, Vector3 position, Vector3 size = {2, 2, 2}) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(true);
        Watch(o);
        return o;
    }
    // A moving body with a solid box.
    GameObject& Body(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}) {
        GameObject& o = world.CreateObject(name);
        o.transform().SetPosition(position);
        o.AddComponent<Rigidbody>().isKinematic = true;
        o.AddComponent<BoxCollider>().SetSize(size);
        Watch(o);
        return o;
    }
    Probe& Watch(GameObject& o) {
        if (Probe* existing = o.GetComponent<Probe>()) return *existing;
        Probe& p = o.AddComponent<Probe>();
        p.journal = &journal;
        return p;
    }
    // The journal since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(journal);
        return taken;
    }
    std::vector<std::string> StepAndTake() {
        world.Step(kStep);
        return Take();
    }

    std::vector<std::string> journal;  // declared first: it outlives the world
    World world;
};

using Lines = std::vector<std::string>;

}  // namespace physics_test
