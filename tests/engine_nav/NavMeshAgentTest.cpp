/*
 * Drives agents through small test worlds and checks where they stand, how fast they move and
 * which way they face after each simulated step. A typical test lays a floor, adds obstacles,
 * places an agent, gives it a destination and then steps the world, reading position, velocity and
 * remaining distance between steps. Later tests disturb a walk halfway by removing objects, moving
 * parents or changing speed, and expect the agent to carry on from its new state. Distances follow
 * from the obstacle's half size plus the 0.4 m an agent keeps clear, and from speed times step
 * length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "NavTestWorld.h"

using namespace engine;
using namespace navtest;

namespace {

struct ArrivalCase {
    float speed;
    float dt;
};

// googletest finds this overload by argument-dependent lookup and uses it in failure messages, so
// a failing case shows its speed and step instead of raw bytes.
void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << "speed " << c.speed << " m/s, step " << c.dt << " s"; }

// "Speed3p5At60Hz": the speed with its point spelled out, the step as a rate.
std::string ArrivalName(const ::testing::TestParamInfo<ArrivalCase>& info) {
    // std::to_string gives six decimals, so 3.5 arrives as "3.500000" and is cut to "3.5". 40
    // arrives as "40.000000": the cut stops at the point, which protects the zero before it, and
    // the next line drops the point.
    std::string speed = std::to_string(info.param.speed);
    speed.erase(speed.find_last_not_of('0') + 1);
    if (speed.back() == '.') speed.pop_back();
    // googletest accepts only letters, digits and underscores in a parameter name, so the point
    // has to go.
    for (char& ch : speed) {
        if (ch == '.') ch = 'p';
    }
    // Rounded rather than truncated because the reciprocal of a float step may land just under the
    // whole number: 59.99999 must still read 60. A step of 0.25 gives "4Hz".
    return "Speed" + speed + "At" + std::to_string(static_cast<int>(std::lround(1.0f / info.param.dt))) + "Hz";
}

class ArrivalTest : public ::testing::TestWithParam<ArrivalCase> {};

// Runs once per speed and step pair, from fine steps to one that could cross the whole distance at
// once: 40 m/s for 0.5 s is 20 m, while the walk is only about 8.56 m.
TEST_P(ArrivalTest, LandsExactlyOnTheDestinationWithoutOvershoot) {
    const ArrivalCase c = GetParam();
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    NavMeshAgent& agent = w.Agent({-4, 0, -1}, c.speed);
    const Vector3 target{4.3f, 0, 1.1f};
    ASSERT_TRUE(agent.SetDestination(target));
    const float length = Vector3::Distance({-4, 0, -1}, target);
    EXPECT_NEAR(agent.remainingDistance(), length, 1e-4f);

    float lastDistance = length;
    int frames = 0;
    // The cap turns an agent that never arrives into a failed check instead of an endless loop.
    // The slowest case, 0.7 m/s at 60 Hz, needs 734 frames.
    while (agent.hasPath() && frames < 10000) {
        w.world.Step(c.dt);
        ++frames;
        const float distance = Vector3::Distance(agent.transform().position(), target);
        // No tolerance here: passing the target and coming back would make the distance grow for a
        // frame, and that is the overshoot being ruled out.
        ASSERT_LE(distance, lastDistance) << "frame " << frames;
        // Bounds the progress of a frame to one step's worth, so a jump to the target cannot pass
        // as walking. The small slack is for float rounding.
        ASSERT_LE(lastDistance - distance, c.speed * c.dt + 1e-4f) << "frame " << frames;
        EXPECT_NEAR(agent.remainingDistance(), distance, 1e-4f);
        lastDistance = distance;
    }
    ExpectSamePoint(agent.transform().position(), target);
    // Full steps all the way and a shortened last one: 8.56 m at 3.5 m/s and 60 Hz is 146.8 steps,
    // so 147 frames. An agent that slowed down to turn or brake would need more.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(length / (c.speed * c.dt))));
    EXPECT_EQ(agent.remainingDistance(), 0.0f);

    // Further steps after arrival must not nudge the agent off the target or leave a stale
    // velocity behind.
    w.Steps(5, c.dt);
    ExpectSamePoint(agent.transform().position(), target);
    EXPECT_TRUE(agent.velocity().IsZero());
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndSteps, ArrivalTest,
                         ::testing::Values(ArrivalCase{3.5f, 1.0f / 60}, ArrivalCase{0.7f, 1.0f / 60},
                                           ArrivalCase{3.0f, 1.0f / 30}, ArrivalCase{12.0f, 0.1f},
                                           ArrivalCase{2.0f, 0.25f}, ArrivalCase{40.0f, 0.5f}),
                         ArrivalName);

TEST(NavMeshAgentTest, WalksAroundAWallAndArrivesExactly) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    // Covers x from -0.5 to 0.5 and z from -10 to 6, so the only way across is around its +z end.
    w.Obstacle({0, 1, -2}, {1, 2, 16});
    NavMeshAgent& agent = w.Agent({-5, 0, 0});
    const Vector3 target{5, 0, 0};
    ASSERT_TRUE(agent.SetDestination(target));
    const float planned = agent.remainingDistance();
    // Touching the wall's bare corners at z = 6 would take 7.5 + 1 + 7.5 = 16 m, so a longer plan
    // shows that the agent's radius is kept clear as well.
    EXPECT_GT(planned, 16.0f);

    float last = planned;
    for (int i = 0; i < 600 && agent.hasPath(); ++i) {
        w.world.Step(1.0f / 60);
        const Vector3 p = agent.transform().position();
        // Measured on the position reached in each frame, not on the planned corners, so cutting a
        // corner while walking is caught too.
        ASSERT_GE(DistanceToRect(p, {-0.5f, 0, -10}, {0.5f, 0, 6}), kCornerClearance) << "at the wall, frame " << i;
        ASSERT_LE(agent.remainingDistance(), last + 1e-4f);
        last = agent.remainingDistance();
        // The arriving step may be shorter than a full one, so the pace is checked only while some
        // path is left.
        if (agent.hasPath()) {
            EXPECT_NEAR(agent.velocity().magnitude(), agent.speed(), 1e-3f);
        }
    }
    EXPECT_FALSE(agent.hasPath());
    ExpectSamePoint(agent.transform().position(), target);
    EXPECT_FALSE(agent.pathPending());
}

TEST(NavMeshAgentTest, OffMeshDestinationsSnapToTheClosestMeshPoint) {
    struct Case {
        Vector3 requested;
        Vector3 reached;
        // Zero where the answer should be the requested or vertically projected point itself, 1e-3
        // where it lies on a computed mesh border.
        float tolerance;
    };
    // The borders follow from the 0.4 m radius: the obstacle reaches x = 1, so the mesh starts at
    // 1.4, and the floor ends at 10, so the mesh ends at 9.6. From (0.5, 0.2) the +x side is the
    // nearest way out, 0.9 m away against 1.2 m towards +z.
    const std::vector<Case> cases = {
        {{0.5f, 0, 0.2f}, {1.4f, 0, 0.2f}, 1e-3f},  // inside the obstacle
        {{14, 0, 2}, {9.6f, 0, 2}, 1e-3f},          // beyond the floor's edge
        {{3, 5, 3}, {3, 0, 3}, 0.0f},               // high above the floor
        {{3, 0.2f, 3}, {3, 0.2f, 3}, 0.0f},         // within a step of it: kept as asked
    };
    for (const Case& c : cases) {
        NavTestWorld w;
        w.Ground({}, kFloorSize);
        w.Obstacle({0, 1, 0}, {2, 2, 2});
        NavMeshAgent& agent = w.Agent({5, 0, -5});
        ASSERT_TRUE(agent.SetDestination(c.requested));
        // Read before any step: the snapping happens in SetDestination itself, and destination()
        // reports the snapped point rather than the requested one.
        ExpectSamePoint(agent.destination(), c.reached, c.tolerance);
        EXPECT_GT(w.WalkUntilArrived(agent, 1000), 0);
        ExpectSamePoint(agent.transform().position(), agent.destination());
    }
}

TEST(NavMeshAgentTest, ADisabledAgentStaysAndReenablingPutsItBackOnTheMesh) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    NavMeshAgent& agent = w.Agent({-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    w.Steps(10);
    const Vector3 stoppedAt = agent.transform().position();

    // Disabling drops the path at once, and a new destination is refused until the agent is
    // enabled again.
    agent.SetEnabled(false);
    w.Steps(10);
    ExpectSamePoint(agent.transform().position(), stoppedAt);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.SetDestination({5, 0, 0}));

    // Code may carry it anywhere meanwhile, even off the mesh.
    agent.transform().SetPosition({2, 3, 12});
    w.Steps(3);
    // While disabled, the agent is not pulled back to the mesh, so the position set by code
    // survives the steps exactly.
    ExpectSamePoint(agent.transform().position(), {2, 3, 12});

    agent.SetEnabled(true);
    w.Steps(1);
    // The closest mesh point to (2, 3, 12) is straight down to the floor and 2.4 m back from
    // beyond its edge, at z = 9.6.
    ExpectSamePoint(agent.transform().position(), {2, 0, 9.6f}, 1e-3f);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath()) << "the old destination was dropped";
    ASSERT_TRUE(agent.SetDestination({2, 0, 0}));
    EXPECT_GT(w.WalkUntilArrived(agent, 1000), 0);
    ExpectSamePoint(agent.transform().position(), {2, 0, 0});
}

TEST(NavMeshAgentTest, WarpMovesAtOnceAndDropsThePath) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    w.Obstacle({0, 1, 0}, {1, 2, 20});  // splits the floor in two
    NavMeshAgent& agent = w.Agent({-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({-5, 0, 5}));
    w.Steps(5);

    // The wall cuts the mesh between the two sides, so no walk could lead here. The position is
    // read before any step because a warp acts immediately.
    ASSERT_TRUE(agent.Warp({5, 0, 1}));
    ExpectSamePoint(agent.transform().position(), {5, 0, 1});
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    // If part of the old path had survived the warp, these steps would carry the agent away from
    // its new place.
    w.Steps(5);
    ExpectSamePoint(agent.transform().position(), {5, 0, 1});

    ASSERT_TRUE(agent.Warp({0, 0, 3}));  // into the wall: snapped out of it
    // The wall's half width of 0.5 plus the 0.4 radius gives 0.9. The requested x = 0 is equally
    // far from both sides, so either sign is accepted.
    EXPECT_NEAR(std::fabs(agent.transform().position().x), 0.9f, 1e-3f);

    agent.SetEnabled(false);
    // A refused warp must leave the position alone: x stays at 0.9 from the centre instead of
    // becoming 5.
    EXPECT_FALSE(agent.Warp({5, 0, 5}));
    EXPECT_NEAR(std::fabs(agent.transform().position().x), 0.9f, 1e-3f);
}

TEST(NavMeshAgentTest, StoppingIsStoppedAndTurning) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    NavMeshAgent& agent = w.Agent({0, 0, 0}, 2.0f);
    agent.angularSpeed = 90.0f;
    agent.SetStoppingDistance(1.5f);
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));  // to the right; the agent faces +z

    // Half a second at 90 degrees a second is 45 degrees, so the quarter turn from +z to +x takes
    // exactly these two steps.
    w.Steps(1, 0.5f);
    EXPECT_NEAR(agent.transform().eulerAngles().y, 45.0f, 1e-3f) << "turns at most 90 degrees a second";
    w.Steps(1, 0.5f);
    EXPECT_NEAR(agent.transform().eulerAngles().y, 90.0f, 1e-3f);

    agent.SetStopped(true);
    // Taken after stopping and compared for exact equality below: a stopped agent keeps its path
    // and its distance, without even a rounding drift.
    const float remaining = agent.remainingDistance();
    w.Steps(10);
    EXPECT_EQ(agent.remainingDistance(), remaining);
    EXPECT_TRUE(agent.velocity().IsZero());
    EXPECT_TRUE(agent.hasPath());

    agent.SetStopped(false);
    // 200 steps at 2 m/s could cover about 6.7 m, well past the goal, so resting at x = 4.5 comes
    // from the stopping distance: 6 - 1.5. remainingDistance() still counts to the destination,
    // hence 1.5 and not 0.
    w.Steps(200);
    EXPECT_NEAR(agent.remainingDistance(), 1.5f, 1e-4f);
    EXPECT_NEAR(agent.transform().position().x, 4.5f, 1e-4f);
    EXPECT_TRUE(agent.velocity().IsZero());
    EXPECT_TRUE(agent.hasPath()) << "it stops short but keeps the path";
}

// Degrees between the way the object faces and the way it walks, seen from above.
double FacingError(const NavMeshAgent& agent) {
    // Height is ignored, and the velocity's length cancels out because it scales both products.
    // Facing +z while walking (2, 0, 0) gives cross -2 and dot 0, so 90 degrees. atan2 stays
    // accurate near zero, where acos of a dot product would not. A standing agent yields 0, so the
    // callers measure moving ones.
    const Vector3 f = agent.transform().forward(), v = agent.velocity();
    const double cross = static_cast<double>(f.x) * v.z - static_cast<double>(f.z) * v.x;
    const double dot = static_cast<double>(f.x) * v.x + static_cast<double>(f.z) * v.z;
    return std::atan2(std::fabs(cross), dot) * 180.0 / 3.14159265358979;
}

TEST(NavMeshAgentTest, FacesEveryLegItWalksAndTurnsBackWhenCodeTurnsIt) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    w.Obstacle({0, 1, -2}, {1, 2, 16});
    NavMeshAgent& agent = w.Agent({-5, 0, 0});
    agent.angularSpeed = 360.0f;
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    // A full turn takes half a second: from then on along a leg the facing is the leg's.
    int framesOnLeg = 0, checked = 0;
    Vector3 leg = Vector3::zero;
    for (int i = 0; i < 600 && agent.hasPath(); ++i) {
        w.world.Step(1.0f / 60);
        const Vector3 v = agent.velocity().normalized();
        // Compares headings as unit vectors, so only a change of direction, not of speed, restarts
        // the count.
        framesOnLeg = Vector3::Distance(v, leg) < 1e-4f ? framesOnLeg + 1 : 0;
        leg = v;
        // The longest possible turn, 180 degrees, takes 30 frames at 360 degrees a second and 60
        // Hz; waiting for 32 leaves a little margin.
        if (framesOnLeg >= 32 && agent.hasPath()) {
            ASSERT_LT(FacingError(agent), 0.01) << "frame " << i;
            ++checked;
        }
    }
    ASSERT_FALSE(agent.hasPath());
    // Guards against an empty success: if the heading kept changing, the check inside the loop
    // would never run.
    EXPECT_GT(checked, 60);

    // Straight down -z, then code turns the object to face +x: it turns back at its own pace.
    ASSERT_TRUE(agent.SetDestination({5, 0, -8}));
    w.Steps(40);
    ASSERT_LT(FacingError(agent), 0.01);
    agent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    w.Steps(1);
    // The leg's yaw is 180 and the object was set to 90, so one step of 360 / 60 = 6 degrees
    // brings it to 96. The remaining 84 degrees take 14 steps, within the 20 that follow.
    EXPECT_NEAR(agent.transform().eulerAngles().y, 96.0f, 1e-3f);
    w.Steps(20);
    EXPECT_LT(FacingError(agent), 0.01);
}

TEST(NavMeshAgentTest, AnAgentUnderAParentTurnsBackWhenTheParentTurnsItAway) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    GameObject& pen = w.world.CreateObject("pen");
    pen.transform().SetPosition({-2, 0, 1});
    NavMeshAgent& agent = w.Agent({-6, 0, 0}, 2.0f);
    agent.angularSpeed = 360.0f;
    agent.transform().SetParent(&pen.transform());
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    // Long enough for any turn to finish: 40 steps at 6 degrees each are 240 degrees.
    w.Steps(40);
    ASSERT_LT(FacingError(agent), 0.01);

    // The pen turns a quarter about the agent, which stays where it stands but faces away.
    const Vector3 at = agent.transform().position();
    pen.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    // Turning the pen about its own origin swings the agent along, so the pen is shifted by the
    // difference. That leaves only the facing changed, which the two checks below confirm before
    // the agent is stepped.
    pen.transform().SetPosition(pen.transform().position() + (at - agent.transform().position()));
    ASSERT_LT(Vector3::Distance(agent.transform().position(), at), 1e-5f);
    ASSERT_NEAR(agent.transform().eulerAngles().y, 180.0f, 1e-3f);
    w.Steps(1);
    // It walks along +x, a yaw of 90, and was turned to 180, so the first 6 degree step goes down
    // to 174.
    EXPECT_NEAR(agent.transform().eulerAngles().y, 174.0f, 1e-3f) << "turns back at its own pace";
    w.Steps(20);
    EXPECT_LT(FacingError(agent), 0.01);
}

// Takes away, in turn, one agent's whole object, another's component alone, the wall and finally
// the floor, while one agent keeps walking through it all.
TEST(NavMeshAgentTest, ObjectsRemovedMidWalkAreSafe) {
    NavTestWorld w;
    GameObject& floor = w.Ground({}, kFloorSize);
    GameObject& wall = w.Obstacle({0, 1, -2}, {1, 2, 16});
    NavMeshAgent& walker = w.Agent({-5, 0, 0});
    NavMeshAgent& doomed = w.Agent({-5, 0, 2});
    NavMeshAgent& bare = w.Agent({-5, 0, -2});
    ASSERT_TRUE(walker.SetDestination({5, 0, 0}));
    ASSERT_TRUE(doomed.SetDestination({5, 0, 2}));
    ASSERT_TRUE(bare.SetDestination({5, 0, -2}));
    w.Steps(10);

    // The references to both removed agents are not used again after this, since the next step
    // leaves the walker as the only agent to be found.
    w.world.Destroy(doomed.gameObject());
    w.world.Destroy(bare);  // only the component
    const float aroundTheWall = walker.remainingDistance();
    w.world.Destroy(wall);
    w.Steps(1);
    EXPECT_EQ(w.world.FindObjectsOfType<NavMeshAgent>().size(), 1u);
    // Measured after the first step without the wall, so the second step must leave exactly one
    // step less than this straight line. From the start the detour is about 17 m against 10 m,
    // which is why a drop of over 3 m proves a new plan.
    const float straight = Vector3::Distance(walker.transform().position(), {5, 0, 0});
    w.Steps(1);
    EXPECT_LT(walker.remainingDistance(), aroundTheWall - 3.0f) << "replanned once the wall was gone";
    EXPECT_NEAR(walker.remainingDistance(), straight - walker.speed() / 60, 1e-3f);

    // Without a floor there is no mesh to stand on, so the path is given up and new destinations
    // are refused.
    w.world.Destroy(floor);
    w.Steps(2);
    EXPECT_FALSE(walker.hasPath());
    EXPECT_FALSE(walker.isOnNavMesh());
    EXPECT_TRUE(walker.velocity().IsZero());
    EXPECT_FALSE(walker.SetDestination({5, 0, 0}));
}

TEST(NavMeshAgentTest, AnAgentUnderAParentWalksInWorldSpaceAndNoticesWhenTheParentIsMoved) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    GameObject& pen = w.world.CreateObject("pen");
    pen.transform().SetPosition({-2, 0, 1});
    pen.transform().SetEulerAngles({0, 90, 0});
    // Turn and scale make local and world space differ, so a step applied in local space would go
    // the wrong way and twice as far.
    pen.transform().SetLocalScale({2, 2, 2});
    NavMeshAgent& agent = w.Agent({-5, 0, 0}, 2.0f);
    agent.transform().SetParent(&pen.transform());
    w.Steps(1);
    ASSERT_TRUE(agent.SetDestination({4, 0, 3}));
    ASSERT_GT(w.WalkUntilArrived(agent, 600), 0);
    ExpectSamePoint(agent.transform().position(), {4, 0, 3}, 1e-5f);
    // From (-5, 0) to (4, 3) the walk goes 9 along x and 3 along z; yaw counts from +z towards +x,
    // so it is atan2(9, 3) = 71.565 degrees.
    EXPECT_NEAR(agent.transform().eulerAngles().y, 71.565f, 0.1f) << "faces the way it walked";

    // Carrying the pen carries the agent: it is put back onto the mesh where it was taken and
    // walks on from there.
    ASSERT_TRUE(agent.SetDestination({4, 0, -6}));
    w.Steps(10);
    const Vector3 before = agent.transform().position();
    pen.transform().SetPosition(pen.transform().position() + Vector3{-3, 0, 0});
    const Vector3 carried = agent.transform().position();
    EXPECT_NEAR(carried.x, before.x - 3.0f, 1e-4f);
    w.Steps(1);
    // The 0.1 slack covers the single step taken since, which is 2 / 60 = 0.033 m.
    EXPECT_NEAR(agent.transform().position().x, carried.x, 0.1f) << "it walks on from where it was taken";
    // The old path had about 8.67 m left, but from 3 m to the side the straight line is about 9.17
    // m, so only a new plan can match.
    EXPECT_NEAR(agent.remainingDistance(), Vector3::Distance(agent.transform().position(), {4, 0, -6}), 1e-3f)
        << "planned again from there";
    ASSERT_GT(w.WalkUntilArrived(agent, 600), 0);
    ExpectSamePoint(agent.transform().position(), {4, 0, -6}, 1e-5f);
}

TEST(NavMeshAgentTest, AnAgentDeepUnderParentsWalksOnWhenAnAncestorMovesOrItChangesParent) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    GameObject& yard = w.world.CreateObject("yard");
    GameObject& left = w.world.CreateObject("left pen");
    GameObject& right = w.world.CreateObject("right pen");
    left.transform().SetParent(&yard.transform());
    right.transform().SetParent(&yard.transform());
    left.transform().SetLocalPosition({-1, 0, 2});
    left.transform().SetLocalEulerAngles({0, 45, 0});
    right.transform().SetLocalPosition({3, 0, -1});
    right.transform().SetLocalScale({2, 2, 2});
    NavMeshAgent& agent = w.Agent({-6, 0, 0}, 2.0f);
    agent.transform().SetParent(&left.transform());
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    w.Steps(10);
    const float step = 2.0f / 60.0f;
    // Reads the starting point inside the call, after the parents have been changed, so the
    // distance holds only the agent's own step and not the carrying.
    auto stepsFromWhereItStands = [&] {
        const Vector3 before = agent.transform().position();
        w.Steps(1);
        return Vector3::Distance(agent.transform().position(), before);
    };

    // The yard, two levels up, is turned and moved: the agent is carried and walks on from there.
    yard.transform().SetPosition({0.5f, 0, -1});
    yard.transform().SetEulerAngles({0, 20, 0});
    // Checked twice: one step right after the move and one with nothing changed since, both of
    // full length.
    EXPECT_NEAR(stepsFromWhereItStands(), step, 1e-4f);
    EXPECT_NEAR(stepsFromWhereItStands(), step, 1e-4f);

    // Both pens last changed with the yard, so they share its stamp: moving to the other pen
    // (where it stands) must still be taken as a new parent.
    agent.transform().SetParent(&right.transform());
    EXPECT_NEAR(stepsFromWhereItStands(), step, 1e-4f);
    ASSERT_GT(w.WalkUntilArrived(agent, 600), 0);
    ExpectSamePoint(agent.transform().position(), {6, 0, 0}, 1e-5f);
}

// The step walks its own copy of what it needs of each agent; these are the changes that copy
// must hear of while an agent is on its way.
TEST(NavMeshAgentTest, AnAgentMarkedDestroyedTakesNoFurtherStepThatFrame) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    NavMeshAgent& walker = w.Agent({-5, 0, 0});
    GameObject& cart = w.world.CreateObject("cart");
    NavMeshAgent& rider = w.Agent({-5, 0, 3});
    rider.transform().SetParent(&cart.transform());
    ASSERT_TRUE(walker.SetDestination({5, 0, 0}));
    ASSERT_TRUE(rider.SetDestination({5, 0, 3}));
    w.Steps(5);

    // Marked in the middle of a frame: the navigation phase that follows must leave both alone.
    w.world.Destroy(walker.gameObject());
    w.world.Destroy(cart);  // the rider goes with its parent
    const Vector3 walkerAt = walker.transform().position(), riderAt = rider.transform().position();
    // Runs the navigation phase alone instead of a whole world step, so the marked objects can
    // still be read afterwards.
    w.nav().Step(Phase::Navigation);
    ExpectSamePoint(walker.transform().position(), walkerAt);
    ExpectSamePoint(rider.transform().position(), riderAt);
    EXPECT_TRUE(walker.velocity().IsZero());
    EXPECT_TRUE(rider.velocity().IsZero());
}

TEST(NavMeshAgentTest, ASpeedChangedMidWalkIsTheNextStepsPace) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    NavMeshAgent& agent = w.Agent({-8, 0, 0}, 3.0f);
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    w.Steps(3);
    // Slower, faster and standing still. The walk runs straight along +x, so the change in x is
    // the whole step: 1/60, 6/60 and 0 m.
    for (const float speed : {1.0f, 6.0f, 0.0f}) {
        agent.SetSpeed(speed);
        const float before = agent.transform().position().x;
        w.Steps(1);
        EXPECT_NEAR(agent.transform().position().x - before, speed / 60.0f, 1e-5f) << "speed " << speed;
    }
    // Speed 0 is not an arrival: the path stays, ready for a later speed.
    EXPECT_TRUE(agent.hasPath());
    EXPECT_TRUE(agent.velocity().IsZero()) << "at speed 0";
}

TEST(NavMeshAgentTest, AnAgentMovedOrReparentedByCodeMidWalkWalksOnFromWhereItWasPut) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    NavMeshAgent& agent = w.Agent({-6, 0, 0}, 2.0f);
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    w.Steps(10);

    agent.transform().SetPosition({-2, 0, 4});
    w.Steps(1);
    // One step's length from where it was put: the agent neither returns to its old line nor loses
    // the frame to planning.
    EXPECT_NEAR(Vector3::Distance(agent.transform().position(), {-2, 0, 4}), 2.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(agent.remainingDistance(), Vector3::Distance(agent.transform().position(), {6, 0, 0}), 1e-3f)
        << "planned again from there";

    // Under a parent that is turned, scaled and moved, and back to the root: it walks in world
    // space throughout and still lands on the very spot.
    GameObject& raft = w.world.CreateObject("raft");
    raft.transform().SetPosition({1, 0, -1});
    raft.transform().SetEulerAngles({0, 30, 0});
    raft.transform().SetLocalScale({2, 2, 2});
    agent.transform().SetParent(&raft.transform());
    w.Steps(20);
    const float x = agent.transform().position().x;
    // 21 steps since it was put down make 0.7 m, and 8 / 8.94 of that runs along x, about 0.626 m.
    // The bound asks for 0.6, so it leaves little room.
    EXPECT_GT(x, -2.0f + 20.0f * 2.0f / 60.0f * 0.9f) << "kept walking towards the goal";
    agent.transform().SetParent(nullptr);
    ASSERT_GT(w.WalkUntilArrived(agent, 600), 0);
    ExpectSamePoint(agent.transform().position(), {6, 0, 0});
}

TEST(NavMeshAgentTest, AgentsLeavingAndJoiningMidWalkLeaveTheOthersTheirOwnWalks) {
    NavTestWorld w;
    w.Ground({}, kFloorSize);
    std::vector<NavMeshAgent*> agents;
    // Each agent gets its own lane and its own speed, 1 to 4 m/s, so its velocity reveals whether
    // it was given another agent's walk.
    for (int i = 0; i < 4; ++i) {
        agents.push_back(&w.Agent({-6, 0, -6.0f + 4.0f * i}, 1.0f + i));
        ASSERT_TRUE(agents.back()->SetDestination({6, 0, -6.0f + 4.0f * i}));
    }
    w.Steps(5);
    agents[0]->SetEnabled(false);              // leaves from the front of the list
    w.world.Destroy(agents[2]->gameObject());  // and from the middle
    agents[0]->SetEnabled(true);               // joins again at the end, placed anew
    // Disabling dropped the old path, so the destination has to be given again. Agent 2 is gone,
    // which is why the loops below name 0, 1 and 3.
    ASSERT_TRUE(agents[0]->SetDestination({6, 0, -6}));
    w.Steps(1);
    for (const int i : {0, 1, 3}) {
        EXPECT_NEAR(agents[i]->velocity().x, 1.0f + i, 1e-4f) << "agent " << i;
        EXPECT_EQ(agents[i]->velocity().z, 0.0f) << "agent " << i;
    }
    for (const int i : {0, 1, 3}) {
        // The slowest agent needs 720 frames for 12 m at 1 m/s, so 900 is enough for each of them.
        ASSERT_GT(w.WalkUntilArrived(*agents[i], 900), 0) << "agent " << i;
        ExpectSamePoint(agents[i]->transform().position(), {6, 0, -6.0f + 4.0f * i});
    }
}

}  // namespace
