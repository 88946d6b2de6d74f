// Deferred navmesh updates: an obstacle change seen by one Navigation step lands on the step
// kDeferredUpdateFrames later, with the old mesh serving queries and agents until then.
#include <gtest/gtest.h>

#include <string>

#include "NavTestWorld.h"

namespace {

using engine::GameObject;
using engine::NavMeshSystem;
using engine::Vector3;
using navtest::kFloorSize;
using navtest::NavTestWorld;

constexpr Vector3 kFrom{-6, 0, 0};
constexpr Vector3 kTo{6, 0, 0};
// The distance from kFrom to kTo with nothing between. The tests take a path longer than this plus
// 1 as going round the wall: the wall reaches z = 6, so the way round measures at least about
// 17.3.
constexpr float kStraight = 12.0f;

// A wall across the straight line from kFrom to kTo, with a way round at its far end.
GameObject& Wall(NavTestWorld& w) { return w.Obstacle({0, 1, -2}, {1, 2, 16}); }

// Describes a change by the wall's state before and after it, so that one test body covers both
// adding and removing.
struct ChangeCase {
    std::string name;
    bool wallBefore;
    bool wallAfter;
};

// Found by googletest when it prints a parameter; without it a failure would show the raw bytes of
// the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class DeferredChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(DeferredChangeTest, TheOldMeshServesUntilTheChangeLandsOnItsFrame) {
    const ChangeCase& c = GetParam();
    NavTestWorld w;
    w.nav().SetDeferredUpdates(true);
    w.Ground({0, 0, 0}, kFloorSize);
    GameObject& wall = Wall(w);
    // Set before the first query, so the first build already has the wall in its starting state
    // and no update is pending for it.
    wall.SetActive(c.wallBefore);
    const float before = w.nav().CalculatePath(kFrom, kTo).Length();  // the first build is at once
    // Guards the starting point: if the first mesh did not match the case, the checks for an
    // unchanged length below would prove nothing.
    ASSERT_EQ(before > kStraight + 1.0f, c.wallBefore);

    wall.SetActive(c.wallAfter);
    // Step 1 is the one that sees the change, so the landing falls on step 1 +
    // kDeferredUpdateFrames. The loop covers the steps before that, in which queries must still
    // give the old length.
    for (int frame = 1; frame <= NavMeshSystem::kDeferredUpdateFrames; ++frame) {
        w.Steps(1);
        EXPECT_TRUE(w.nav().updatePending()) << "frame " << frame;
        EXPECT_FLOAT_EQ(w.nav().CalculatePath(kFrom, kTo).Length(), before) << "frame " << frame;
    }
    w.Steps(1);
    EXPECT_FALSE(w.nav().updatePending());
    EXPECT_EQ(w.nav().CalculatePath(kFrom, kTo).Length() > kStraight + 1.0f, c.wallAfter);
}

INSTANTIATE_TEST_SUITE_P(Walls, DeferredChangeTest,
                         ::testing::Values(ChangeCase{"WallAdded", false, true},
                                           ChangeCase{"WallRemoved", true, false}),
                         [](const auto& info) { return info.param.name; });

TEST(NavDeferredUpdateTest, AWalkingAgentKeepsItsPathUntilTheNewTilesLandThenGoesRound) {
    NavTestWorld w;
    w.nav().SetDeferredUpdates(true);
    w.Ground({0, 0, 0}, kFloorSize);
    GameObject& wall = Wall(w);
    wall.SetActive(false);
    // Slow on purpose: the ground covered while the update is pending has to stay below the 0.1
    // allowed further down.
    engine::NavMeshAgent& agent = w.Agent(kFrom, 1.0f);
    w.Steps(1);
    ASSERT_TRUE(agent.SetDestination(kTo));
    w.Steps(1);
    const float straightLeft = agent.remainingDistance();
    ASSERT_NEAR(straightLeft, kStraight, 0.1f);

    wall.SetActive(true);
    // Brings the walk to the last step before the landing. The remaining distance has shrunk a
    // little, so the agent neither stopped nor planned anew.
    w.Steps(NavMeshSystem::kDeferredUpdateFrames);
    EXPECT_LT(agent.remainingDistance(), straightLeft) << "still on the straight line";
    EXPECT_GT(agent.remainingDistance(), straightLeft - 0.1f);
    // The new mesh lands on this step, and the agent's path is already replaced when it ends.
    w.Steps(1);
    EXPECT_GT(agent.remainingDistance(), kStraight + 1.0f) << "planned round the wall";
    ASSERT_GT(w.WalkUntilArrived(agent, 60 * 60), 0);
    navtest::ExpectSamePoint(agent.transform().position(), kTo);
}

TEST(NavDeferredUpdateTest, ChangesMadeWhileAnUpdateIsBuiltLandWithTheNextOne) {
    NavTestWorld w;
    w.nav().SetDeferredUpdates(true);
    w.Ground({0, 0, 0}, kFloorSize);
    ASSERT_NEAR(w.nav().CalculatePath(kFrom, kTo).Length(), kStraight, 0.01f);
    const int bakes = w.nav().bakeCount();

    // Sits on the straight line but is small, so going round it adds less than 1 and the length
    // still tells it apart from the wall.
    w.Obstacle({-3, 1, 0}, {1, 2, 1});
    w.Steps(1);
    // Placed one step after the first change was seen, so it misses the update under way.
    Wall(w);  // while the first is being built
    w.Steps(NavMeshSystem::kDeferredUpdateFrames);
    EXPECT_EQ(w.nav().bakeCount(), bakes + 1) << "the first change landed alone";
    EXPECT_LT(w.nav().CalculatePath(kFrom, kTo).Length(), kStraight + 1.0f) << "the wall is not in yet";
    // The same number of steps again is enough, with none extra: the wall must have been picked up
    // no later than the step on which the first change landed.
    w.Steps(NavMeshSystem::kDeferredUpdateFrames);
    EXPECT_EQ(w.nav().bakeCount(), bakes + 2);
    EXPECT_GT(w.nav().CalculatePath(kFrom, kTo).Length(), kStraight + 1.0f);
}

TEST(NavDeferredUpdateTest, BakeAndTurningTheModeOffLandAPendingUpdateAtOnce) {
    for (const bool bake : {true, false}) {
        SCOPED_TRACE(bake ? "Bake" : "mode off");
        NavTestWorld w;
        w.nav().SetDeferredUpdates(true);
        w.Ground({0, 0, 0}, kFloorSize);
        ASSERT_NEAR(w.nav().CalculatePath(kFrom, kTo).Length(), kStraight, 0.01f);
        Wall(w);
        // One step is needed for the change to be seen. Without it there would be no pending
        // update to bring forward.
        w.Steps(1);
        ASSERT_TRUE(w.nav().updatePending());
        if (bake) {
            w.nav().Bake();
        } else {
            w.nav().SetDeferredUpdates(false);
        }
        // No step lies between the call and this check, so both ways must finish the update before
        // they return.
        EXPECT_FALSE(w.nav().updatePending());
        EXPECT_GT(w.nav().CalculatePath(kFrom, kTo).Length(), kStraight + 1.0f);
    }
}

TEST(NavDeferredUpdateTest, AfterASceneIsUnloadedItsGroundNoLongerAnswersAndTheNextSceneIsBuiltAtOnce) {
    NavTestWorld w;
    w.nav().SetDeferredUpdates(true);
    w.Ground({0, 0, 0}, kFloorSize);
    ASSERT_NEAR(w.nav().CalculatePath(kFrom, kTo).Length(), kStraight, 0.01f);
    Wall(w);
    w.Steps(1);
    ASSERT_TRUE(w.nav().updatePending());

    // Done with an update still pending, which was made for ground that no longer exists and so
    // must not land later.
    w.world.UnloadCurrentScene();
    EXPECT_FALSE(w.nav().updatePending()) << "the old scene's change is dropped";
    EXPECT_FALSE(w.nav().SamplePosition(kFrom, 0.5f).has_value()) << "the old ground is gone";

    // Puts the new floor far from the old one, so an answer near kFrom could only come from the
    // old mesh.
    const Vector3 offset{100, 0, 0};
    w.Ground(offset, kFloorSize);
    EXPECT_NEAR(w.nav().CalculatePath(kFrom + offset, kTo + offset).Length(), kStraight, 0.01f)
        << "the new ground answers on its first query";
    EXPECT_FALSE(w.nav().SamplePosition(kFrom, 0.5f).has_value());
    // Enough steps for a leftover change of the old scene to land, if one had been kept. The
    // length afterwards shows that the new mesh was left alone.
    w.Steps(NavMeshSystem::kDeferredUpdateFrames + 1);
    EXPECT_FALSE(w.nav().updatePending());
    EXPECT_NEAR(w.nav().CalculatePath(kFrom + offset, kTo + offset).Length(), kStraight, 0.01f);
}

TEST(NavDeferredUpdateTest, AnAgentStandingOnItsPathPlansRoundAWallThatCutsItAndWalksRoundOnceLetGo) {
    // Runs the same story in both modes; waiting kDeferredUpdateFrames + 1 steps covers the
    // deferred one and is more than enough for the other.
    for (const bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "deferred updates" : "updates at once");
        NavTestWorld w;
        w.nav().SetDeferredUpdates(deferred);
        w.Ground({0, 0, 0}, kFloorSize);
        engine::NavMeshAgent& agent = w.Agent(kFrom, 2.0f);
        w.Steps(1);
        ASSERT_TRUE(agent.SetDestination(kTo));
        // Stopping holds the agent in place but keeps its path, so the remaining distance stays at
        // the full 12 and the path can still be planned anew.
        agent.SetStopped(true);
        w.Steps(1);
        const Vector3 stoodAt = agent.transform().position();
        ASSERT_NEAR(agent.remainingDistance(), kStraight, 1e-4f);

        Wall(w);
        w.Steps(NavMeshSystem::kDeferredUpdateFrames + 1);
        // The new plan must not move the agent: it stays where it stood until it is let go.
        navtest::ExpectSamePoint(agent.transform().position(), stoodAt);
        EXPECT_TRUE(agent.hasPath());
        EXPECT_GT(agent.remainingDistance(), kStraight + 1.0f) << "planned round the wall while standing";

        agent.SetStopped(false);
        for (int i = 0; i < 60 * 30 && agent.hasPath(); ++i) {
            w.Steps(1);
            // The rectangle is the wall's footprint: centre z = -2 and length 16 give -10 to 6,
            // and width 1 gives -0.5 to 0.5. Checking it each frame catches a cut corner that the
            // arrival check would miss.
            ASSERT_GE(navtest::DistanceToRect(agent.transform().position(), {-0.5f, 0, -10}, {0.5f, 0, 6}),
                      navtest::kCornerClearance)
                << "frame " << i;
        }
        EXPECT_FALSE(agent.hasPath());
        navtest::ExpectSamePoint(agent.transform().position(), kTo);
    }
}

}  // namespace
