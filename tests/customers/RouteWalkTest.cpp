// A customer walking its route is out of the update pass and watched by RouteWalks: it must still
// see its arrival in the frame it would have by looking itself every frame.
#include <cmath>
#include <limits>

#include "CustomerWorld.h"
#include "game/characters/RouteWalks.h"

namespace customers_test {
namespace {

TEST(SquaredReachTest, ASquaredDistanceBelowItIsExactlyADistanceBelowTheReach) {
    for (const float reach : {0.05f, 0.2f, 1.0f, 3.7f, 1e-3f, 123.456f}) {
        const float bound = SquaredReach(reach);
        float x = bound;
        for (int i = 0; i < 2000; ++i) x = std::nextafter(x, 0.0f);
        for (int i = 0; i < 4000; ++i, x = std::nextafter(x, std::numeric_limits<float>::infinity()))
            ASSERT_EQ(x < bound, std::sqrt(x) < reach) << "reach " << reach << " squared distance " << x;
    }
    EXPECT_EQ(SquaredReach(0), 0.0f) << "nothing is nearer than no distance";
    EXPECT_EQ(SquaredReach(-1), 0.0f);
}

class RouteWalkTest : public CustomerWorld {};

TEST_F(RouteWalkTest, AWalkerTakesTheNextPointInTheFrameAfterTheStepThatBroughtItThere) {
    CharacterMovement& c = Spawn();
    const Vector3 first = route[0]->position();
    ASSERT_EQ(c.targetPos, first);
    int frames = 0;
    // The frame the customer's own look would first find it there: the one after its position came
    // within reach.
    while (!ReachedPoint(c.transform().position(), first, c.arriveDistance) && frames < 2000) {
        ASSERT_EQ(c.currentWaypoint, 0) << "took the next point before it got there, frame " << frames;
        Step();
        ++frames;
    }
    ASSERT_LT(frames, 2000) << "never got there";
    EXPECT_EQ(c.currentWaypoint, 0);
    Step();
    EXPECT_EQ(c.currentWaypoint, 1) << "it saw its arrival in the next frame";
    EXPECT_EQ(c.targetPos, route[1]->position());
}

TEST_F(RouteWalkTest, AWalkerRemovedOrDeactivatedOnTheWayIsNoLongerWatched) {
    CharacterMovement& gone = Spawn("Gone");
    CharacterMovement& paused = Spawn("Paused");
    engine::Ref<CharacterMovement> ref(&paused);
    StepFor(0.5f);
    world.Destroy(gone.gameObject());
    paused.gameObject().SetActive(false);
    StepFor(0.5f);  // the watch must not reach the removed one
    // Reactivated, its agent has dropped its path: a new route sets it walking again, to the end.
    paused.gameObject().SetActive(true);
    paused.SetWaypoints(route);
    EXPECT_GE(StepUntil([&] { return !ref; }), 0) << "walked the new route to its end";
}

TEST_F(RouteWalkTest, AWalkerUpToALineChoosesAgainInTheNextFrameWhenItsPositionIsTaken) {
    CharacterMovement& c = Spawn();
    Enter(c, 1);
    Step();
    ASSERT_EQ(c.npcStatus, NpcStatus::ArrivingStore);
    ASSERT_EQ(c.targetPosData.PosIndex, 0);
    StepFor(0.2f);
    ASSERT_EQ(c.npcStatus, NpcStatus::ArrivingStore) << "still on its way";
    CharacterMovement& other = Spawn("Other");
    shelf->SetPosChara(0, &other);  // someone else got there first
    Step();
    EXPECT_EQ(c.npcStatus, NpcStatus::ArrivingStore);
    EXPECT_EQ(c.targetPosData.PosIndex, 1) << "it chose the next free position at once";
    EXPECT_EQ(c.targetPos, shelf->LineupPos[1]->position());
}

TEST_F(RouteWalkTest, AWalkerUpToALineWalksOnInTheFrameAfterTheShelfIsRemoved) {
    CharacterMovement& c = Spawn();
    Enter(c, 1);
    StepFor(0.2f);
    ASSERT_EQ(c.npcStatus, NpcStatus::ArrivingStore);
    world.Destroy(shelf->gameObject());
    registry->List_ShelvesItem.clear();
    Step();  // removed at the end of this frame
    Step();
    EXPECT_EQ(c.npcStatus, NpcStatus::Wandering) << "no other shelf: back to its route";
}

TEST_F(RouteWalkTest, AWalkerUpToADeskChoosesAgainInTheNextFrameWhenItsPositionIsTaken) {
    CharacterMovement& c = Spawn();
    c.RoomID = 1;
    c.SetNpcStatus(NpcStatus::MoveToCashDesk);
    Step();
    ASSERT_EQ(c.npcStatus, NpcStatus::ArrivingCashDesk);
    ASSERT_EQ(c.targetPosData.PosIndex, 0);
    StepFor(0.2f);
    ASSERT_EQ(c.npcStatus, NpcStatus::ArrivingCashDesk) << "still on its way";
    CharacterMovement& other = Spawn("Other");
    desk->SetPosChara(0, &other);  // someone else got there first
    Step();
    EXPECT_EQ(c.npcStatus, NpcStatus::ArrivingCashDesk);
    EXPECT_EQ(c.targetPosData.PosIndex, 1) << "it chose the next free position at once";
    EXPECT_EQ(c.targetPos, desk->LineupPos[1]->position());
}

TEST_F(RouteWalkTest, AWalkerUpToADeskChoosesAgainInTheNextFrameWhenTheLineClosesUpOverItsPosition) {
    CharacterMovement& head = Spawn("Head");
    CharacterMovement& last = Spawn("Last");
    desk->List_UsedChara.Set(0, &head);
    desk->List_UsedChara.Set(2, &last);  // a gap at 1
    CharacterMovement& c = Spawn();
    c.RoomID = 1;
    c.SetNpcStatus(NpcStatus::MoveToCashDesk);
    StepFor(0.2f);
    ASSERT_EQ(c.npcStatus, NpcStatus::ArrivingCashDesk);
    ASSERT_EQ(c.targetPosData.PosIndex, 1);
    desk->ResetLine(0);  // the last one moves up into the gap
    ASSERT_TRUE(desk->List_UsedChara.IsHeldBy(1, &last));
    Step();
    EXPECT_EQ(c.targetPosData.PosIndex, 2) << "it chose the position freed behind at once";
}

TEST_F(RouteWalkTest, AWalkerUpToADeskWalksOnInTheFrameAfterTheDeskIsRemoved) {
    CharacterMovement& c = Spawn();
    c.RoomID = 1;
    c.SetNpcStatus(NpcStatus::MoveToCashDesk);
    StepFor(0.2f);
    ASSERT_EQ(c.npcStatus, NpcStatus::ArrivingCashDesk);
    world.Destroy(desk->gameObject());
    registry->List_CashDeskItem.clear();
    Step();  // removed at the end of this frame
    Step();
    EXPECT_EQ(c.npcStatus, NpcStatus::Wandering) << "no other desk: back to its route";
}

}  // namespace
}  // namespace customers_test
