#pragma once
// A small world with ground, obstacles and agents, stepped at a fixed frame time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/World.h"

namespace navtest {

using engine::Vector3;

class NavTestWorld {
public:
    engine::World world;

    engine::GameObject& Ground(Vector3 center, Vector3 size) {
        engine::GameObject& o = world.CreateObject("ground");
        o.transform().SetPosition(center);
        o.AddComponent<engine::NavMeshSurface>().size = size;
        return o;
    }
    engine::GameObject& Obstacle(Vector3 center, Vector3 size) {
        engine::GameObject& o = world.CreateObject("obstacle");
        o.transform().SetPosition(center);
        o.AddComponent<engine::NavMeshObstacle>().size = size;
        return o;
    }
    engine::NavMeshAgent& Agent(Vector3 at, float speed = 3.5f) {
        engine::GameObject& o = world.CreateObject("agent");
        o.transform().SetPosition(at);
        auto& agent = o.AddComponent<engine::NavMeshAgent>();
        agent.SetSpeed(speed);
        return agent;
    }
    engine::NavMeshSystem& nav() { return engine::NavMeshSystem::Of(world); }
    void Steps(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    // Steps until the agent has no path left (or the frame budget runs out); frames taken.
    int WalkUntilArrived(engine::NavMeshAgent& agent, int maxFrames, float dt = 1.0f / 60.0f) {
        for (int i = 1; i <= maxFrames; ++i) {
            world.Step(dt);
            if (!agent.hasPath()) return i;
        }
        return -1;
    }
};

// A 20 x 20 floor at height 0 around the origin.
inline constexpr Vector3 kFloorSize{20.0f, 0.0f, 20.0f};

// Distance in the xz plane from p to an axis-aligned rectangle (0 inside it).
inline float DistanceToRect(Vector3 p, Vector3 rectMin, Vector3 rectMax) {
    const float dx = std::max({rectMin.x - p.x, 0.0f, p.x - rectMax.x});
    const float dz = std::max({rectMin.z - p.z, 0.0f, p.z - rectMax.z});
    return std::sqrt(dx * dx + dz * dz);
}

// Recast cuts convex corners of the clearance with a chamfer, so paths pass a little nearer
// to an obstacle's corner than the radius.
inline constexpr float kCornerClearance = 0.34f;

inline void ExpectSamePoint(Vector3 actual, Vector3 expected, float tolerance = 0.0f) {
    if (tolerance == 0.0f) {
        EXPECT_EQ(actual.x, expected.x);
        EXPECT_EQ(actual.y, expected.y);
        EXPECT_EQ(actual.z, expected.z);
        return;
    }
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace navtest
