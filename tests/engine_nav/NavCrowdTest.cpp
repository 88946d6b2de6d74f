/*
 * Walks navmesh agents through small test worlds and measures how they keep clear of each other
 * while still reaching their goals. The crowd run is done twice and compared sample by sample, and
 * the head-on walk is repeated with different avoidance types and priorities. Further tests load
 * agents, floor and obstacles from a JSON scene, and check pushes near a wall and around an agent
 * at rest. They step the world at a fixed frame time and look at positions after each frame or at
 * the end, with a cap on frames so that a stuck agent fails instead of hanging.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NavTestWorld.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/nav/NavComponents.h"

using namespace engine;
using namespace navtest;

namespace {

// Twelve agents crossing a floor with two pillars, half of them avoiding the others.
std::vector<Vector3> RunCrowd(int frames) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    w.Obstacle({0, 1, 2}, {2, 2, 2});
    w.Obstacle({-3, 1, -3}, {1, 2, 3});
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        // Spreads the starts from z = -6 to about 6.1, and 1.1 apart, so the agents begin side by
        // side.
        const float z = -6.0f + i * 1.1f;
        // Odd agents start at x = -8 and even ones at x = 8, with speeds from 2 to 2.75 in four
        // steps, so they meet at different times and places.
        NavMeshAgent& a = w.Agent({i % 2 ? -8.0f : 8.0f, 0, z}, 2.0f + 0.25f * (i % 4));
        a.SetAvoidancePriority(40 + i % 3);
        a.SetObstacleAvoidanceType(i % 2 ? ObstacleAvoidanceType::HighQuality : ObstacleAvoidanceType::None);
        // The goal is on the far side with z mirrored and shrunk: a start at z = -6 leads to z =
        // 4.8. This makes the paths cross in the middle instead of running parallel.
        a.SetDestination({i % 2 ? 8.0f : -8.0f, 0, -z * 0.8f});
        agents.push_back(&a);
    }
    std::vector<Vector3> trace;
    for (int f = 0; f < frames; ++f) {
        w.world.Step(1.0f / 60);
        // Twelve samples are added per frame in a fixed order, so sample s belongs to frame s / 12
        // and agent s % 12. That helps to read a failure message.
        for (NavMeshAgent* a : agents) trace.push_back(a->transform().position());
    }
    return trace;
}

TEST(NavCrowdTest, TwoIdenticalRunsGiveIdenticalPositions) {
    const std::vector<Vector3> first = RunCrowd(400);
    const std::vector<Vector3> second = RunCrowd(400);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, without a tolerance: a tiny difference would grow over 400 frames.
        // ASSERT stops at the first sample that differs, which is where the two runs part.
        ASSERT_EQ(first[i].x, second[i].x) << "sample " << i;
        ASSERT_EQ(first[i].y, second[i].y) << "sample " << i;
        ASSERT_EQ(first[i].z, second[i].z) << "sample " << i;
    }
}

struct HeadOn {
    // Starts far above the distances on the floor, so the first frame's value replaces it.
    float closest = 1e9f;
    bool bothArrived = false;
    // How far the left agent strayed from the line z = 0, measured only if its avoidance is off;
    // otherwise it stays 0 and says nothing.
    float sidewaysOfNone = 0.0f;
};

// Sends two agents towards each other along lanes 0.05 apart in z. If neither steps aside they
// pass almost through each other, which the callers recognise by a closest distance below 0.1.
HeadOn WalkHeadOn(ObstacleAvoidanceType a, ObstacleAvoidanceType b, int priorityA = 50, int priorityB = 50) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    NavMeshAgent& left = w.Agent({-6, 0, 0}, 2.0f);
    NavMeshAgent& right = w.Agent({6, 0, 0.05f}, 2.0f);
    left.SetObstacleAvoidanceType(a);
    right.SetObstacleAvoidanceType(b);
    left.SetAvoidancePriority(priorityA);
    right.SetAvoidancePriority(priorityB);
    left.SetDestination({6, 0, 0});
    right.SetDestination({-6, 0, 0.05f});
    HeadOn result;
    // The walk is 12 units at speed 2, about 360 frames. The limit of 900 leaves room for detours,
    // and reaching it with a path still open makes bothArrived false.
    for (int i = 0; i < 900 && (left.hasPath() || right.hasPath()); ++i) {
        w.world.Step(1.0f / 60);
        const Vector3 d = left.transform().position() - right.transform().position();
        // Height is left out, so that only the distance on the floor counts.
        result.closest = std::min(result.closest, Vector3{d.x, 0, d.z}.magnitude());
        if (a == ObstacleAvoidanceType::None)
            result.sidewaysOfNone = std::max(result.sidewaysOfNone, std::fabs(left.transform().position().z));
    }
    result.bothArrived = !left.hasPath() && !right.hasPath() && left.transform().position() == Vector3{6, 0, 0} &&
                         right.transform().position() == Vector3{-6, 0, 0.05f};
    return result;
}

TEST(NavCrowdTest, AvoidingAgentsStepAsideAndStillArrive) {
    const HeadOn avoiding = WalkHeadOn(ObstacleAvoidanceType::HighQuality, ObstacleAvoidanceType::LowQuality);
    EXPECT_GT(avoiding.closest, 0.5f);
    EXPECT_TRUE(avoiding.bothArrived);

    const HeadOn ignoring = WalkHeadOn(ObstacleAvoidanceType::None, ObstacleAvoidanceType::None);
    EXPECT_LT(ignoring.closest, 0.1f);
    EXPECT_TRUE(ignoring.bothArrived);

    // An agent with avoidance off walks straight; only the other one steps aside. The one of
    // priority 99 is the least important, so the other does not yield to it either.
    const HeadOn oneSided = WalkHeadOn(ObstacleAvoidanceType::None, ObstacleAvoidanceType::HighQuality, 50, 60);
    EXPECT_EQ(oneSided.sidewaysOfNone, 0.0f);
    EXPECT_GT(oneSided.closest, 0.3f);
    EXPECT_TRUE(oneSided.bothArrived);
    // Now the left agent ranks lowest but has avoidance switched off, and the right one does not
    // give way to a lower rank. With nobody yielding they pass as closely as in the ignoring case.
    const HeadOn nobodyYields = WalkHeadOn(ObstacleAvoidanceType::None, ObstacleAvoidanceType::HighQuality, 99, 10);
    EXPECT_LT(nobodyYields.closest, 0.1f);
}

TEST(NavCrowdTest, ScenesDeclareNavComponentsByName) {
    // Must come before the load, which finds component types by their names in the scene.
    RegisterNavComponents();
    World world;
    // The agent comes first: it is placed once the floor after it exists.
    const Json scene = Json::parse(R"({"objects": [
        {"id": "walker", "name": "Walker", "position": [-4, 0, 0], "components": [{"type": "NavMeshAgent",
            "speed": 2.5, "angularSpeed": 360, "stoppingDistance": 0.0, "avoidancePriority": 99,
            "obstacleAvoidanceType": 0}]},
        {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "NavMeshSurface", "size": [20, 0.2, 20]}]},
        {"name": "Crate", "position": [0, 0.5, 0], "components": [{"type": "NavMeshObstacle", "size": [1, 1, 6]}]}
    ]})");
    LoadSceneJson(world, scene, "test scene");
    auto* agent = world.Find("Walker")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed(), 2.5f);
    EXPECT_EQ(agent->angularSpeed, 360.0f);
    EXPECT_EQ(agent->avoidancePriority(), 99);
    EXPECT_EQ(agent->obstacleAvoidanceType(), ObstacleAvoidanceType::None);
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    // The straight distance is 8, and the crate blocks it from z = -3 to 3. A path longer than 8.5
    // shows that the obstacle, listed last, is in the mesh too.
    EXPECT_GT(agent->remainingDistance(), 8.5f) << "around the crate";
    for (int i = 0; i < 600 && agent->hasPath(); ++i) world.Step(1.0f / 60);
    ExpectSamePoint(agent->transform().position(), {4, 0, 0});
    // Loading three objects, planning and walking have cost a single build of the mesh.
    EXPECT_EQ(NavMeshSystem::Of(world).bakeCount(), 1);

    const Json dump = DumpObject(*world.Find("Walker"));
    EXPECT_NE(dump.dump().find("\"avoidancePriority\":99"), std::string::npos) << dump.dump();
}

TEST(NavCrowdTest, AnAgentPushedOnOneSideOfAWallAndThenOnTheOtherIsPushedFromWhereItStands) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    w.Obstacle({0, 1, -2}, {1, 2, 16});  // a wall with a way round at its +z end
    // One standing on the walker's way before the wall and one after it.
    const Vector3 firstSpot{-3.7f, 0, 2.1f}, secondSpot{3.7f, 0, 2.1f};
    NavMeshAgent& first = w.Agent(firstSpot, 2.0f);
    NavMeshAgent& second = w.Agent(secondSpot, 2.0f);
    NavMeshAgent& walker = w.Agent({-5, 0, 0}, 2.0f);
    const Vector3 goal{5, 0, 0};
    ASSERT_TRUE(walker.SetDestination(goal));

    Vector3 last = walker.transform().position();
    float nearFirst = 1e9f, nearSecond = 1e9f;
    for (int i = 0; i < 600 && walker.hasPath(); ++i) {
        w.Steps(1);
        const Vector3 p = walker.transform().position();
        // A frame's walk and a push, each at most the agent's step.
        ASSERT_LE(Vector3::Distance(p, last), 2.0f * walker.speed() / 60.0f + 1e-4f) << "frame " << i;
        last = p;
        nearFirst = std::min(nearFirst, Vector3::Distance(p, firstSpot));
        nearSecond = std::min(nearSecond, Vector3::Distance(p, secondSpot));
    }
    EXPECT_FALSE(walker.hasPath());
    ExpectSamePoint(walker.transform().position(), goal);
    EXPECT_GT(nearFirst, 0.4f) << "stepped aside at the first";
    EXPECT_GT(nearSecond, 0.4f) << "stepped aside at the second";
    // The two standing agents were given no destination, and they must not be shoved aside by the
    // one passing.
    ExpectSamePoint(first.transform().position(), firstSpot);
    ExpectSamePoint(second.transform().position(), secondSpot);
}

TEST(NavCrowdTest, AnAgentStandingOnItsSpotIsNeverPushedByOnesWalkingPastOrArrivingBesideIt) {
    struct Case {
        const char* what;
        Vector3 goal;  // of the one walking
    };
    for (const Case& c :
         {Case{"walking through its spot", {5, 0, 0.1f}}, Case{"arriving beside it", {0.3f, 0, 0.1f}}}) {
        SCOPED_TRACE(c.what);
        NavTestWorld w;
        w.Ground({}, kFloorSize);
        NavMeshAgent& stander = w.Agent({-1, 0, 0}, 2.0f);
        // The stander walks to its spot first, so what is tested is an agent that has arrived, not
        // one that has never moved.
        ASSERT_TRUE(stander.SetDestination({0, 0, 0}));
        ASSERT_GT(w.WalkUntilArrived(stander, 120), 0);
        const Vector3 spot = stander.transform().position();
        ExpectSamePoint(spot, {0, 0, 0});

        NavMeshAgent& walker = w.Agent({-5, 0, 0.1f}, 2.0f);
        ASSERT_TRUE(walker.SetDestination(c.goal));
        float closest = 1e9f;
        for (int i = 0; i < 600 && walker.hasPath(); ++i) {
            w.Steps(1);
            ExpectSamePoint(stander.transform().position(), spot);
            const Vector3 d = walker.transform().position() - spot;
            // The last unit of the way is left out: in the second case the goal itself is about
            // 0.32 from the spot, so arriving there would break the 0.4 limit below without being
            // a fault.
            if (walker.remainingDistance() > 1.0f) closest = std::min(closest, Vector3{d.x, 0, d.z}.magnitude());
        }
        EXPECT_FALSE(walker.hasPath());
        ExpectSamePoint(walker.transform().position(), c.goal);
        EXPECT_GT(closest, 0.4f) << "the walker stepped aside while it was on its way";
        EXPECT_TRUE(stander.velocity().IsZero());
    }
}

}  // namespace
