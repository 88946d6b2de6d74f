/*
 * Checks how harvest units travel: thrown to a fixed point, chasing a carry slot that moves, and,
 * for a chicken, walking to a pen node until it is picked up. The tests start a move, step the
 * world at 1/60 s and read the unit's state between steps, so durations are checked as frame
 * counts. The chicken test is one timeline of growth, walk, pause, second walk and pickup. Each
 * stage starts from the state the last one left, so changing one wait shifts those after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FarmWorld.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/world/ChickenSectionItem.h"

using namespace farmtest;

namespace {

class FruitFlightTest : public FarmWorld {
protected:
    FruitItem& LooseUnit(Vector3 at) {
        auto& unit = *engine::Instantiate(*world, engine::Prefab{"Fruit"}, nullptr, at).GetComponent<FruitItem>();
        unit.Init(1, Row(1));
        unit.PlantStatu = PlantStatu::PlantFinsh;  // ripe, so no growth step interferes
        return unit;
    }
};

TEST_F(FruitFlightTest, FixedPointFlightArcsLandsOnceAndShrinksOnlyWhenAsked) {
    for (const bool shrink : {true, false}) {
        SCOPED_TRACE(shrink ? "shrinking" : "not shrinking");
        FruitItem& unit = LooseUnit({0, 0, 0});
        int landings = 0;
        unit.Move(
            {4, 0, 0}, [&] { ++landings; }, shrink);
        Step(15);  // half way
        EXPECT_NEAR(unit.t, 0.5f, 1e-4f);
        ExpectNear(unit.transform().position(), {2, 1.5f, 0});
        // 15 + 30 = 45 frames against a 30-frame flight: the spare 15 would expose a second
        // landing call or a t running past 1.
        for (int i = 0; i < 30; ++i) {
            Step();
            EXPECT_LE(unit.t, 1.0f);
        }
        EXPECT_EQ(landings, 1);
        EXPECT_FALSE(unit.bStartMove);
        EXPECT_EQ(unit.t, 1.0f);
        ExpectNear(unit.transform().position(), {4, 0, 0});
        EXPECT_NEAR(unit.transform().localScale().x, shrink ? 0.4f : 1.0f, 1e-6f);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(
            std::abs(engine::Quaternion::Dot(unit.transform().localRotation(), engine::Quaternion::Euler(0, 90, 0))),
            1.0f, 1e-5f);
    }
}

TEST_F(FruitFlightTest, FlightToAMovingSlotEndsOnTheSlotOfTheLastFrame) {
    PlayerController& player = Character("Player");
    Transform& slot = *Slot(player, 0);
    FruitItem& unit = LooseUnit({0, 0, 5});
    int landings = 0;
    Vector3 slotAtLanding;
    unit.MoveToTrans(slot, [&] {
        ++landings;
        slotAtLanding = slot.position();
    });
    // The player moves before the step, so the flight can see the new slot position in the same
    // frame. The cap of 60 frames ends the loop if the unit never lands.
    for (int frame = 0; unit.bStartMove && frame < 60; ++frame) {
        player.transform().SetPosition(player.transform().position() + Vector3{0.1f, 0, 0});
        Step();
    }
    EXPECT_EQ(landings, 1);
    ExpectNear(unit.transform().position(), slot.position(), 1e-5f);
    ExpectNear(slotAtLanding, slot.position(), 0);
    // The slot starts at x = 0 and gains 0.1 a frame, about 3 over 30 frames, so the target really
    // moved during the flight.
    EXPECT_GT(slot.position().x, 2.5f);
}

// A chicken pen section on a 20 x 20 floor with one wander node.
class ChickenWanderTest : public FarmWorld {
protected:
    ChickenWanderTest() {
        auto& ground = world->CreateObject("Ground");
        ground.AddComponent<engine::NavMeshSurface>().size = {20, 0, 20};
    }
};

TEST_F(ChickenWanderTest, OneNodeMeansWalkPauseRepeatAndPickUpStopsItForGood) {
    auto& section = Plot<ChickenSectionItem>("Section", 1, 10, "Chicken");  // crop 10 grows in 2 s
    Transform& node = Node("Wander", {3, 0, 0});
    section.List_MovePos.push_back(&node);
    Step();
    section.StartProductChicken();
    FruitItem& chicken = *section.List_FruitItemPrefabs[0];
    auto& walk = *chicken.GetComponent<engine::Animator>();
    auto& agent = *chicken.GetComponent<engine::NavMeshAgent>();

    StepSeconds(2.0f + 2 * kDt);
    ASSERT_TRUE(chicken.GetIsPlantFinish());
    EXPECT_TRUE(walk.GetBool("Walk"));
    // The node is 3 away at speed 3.5, under a second of walking; 300 frames (5 s) is only the
    // give-up limit.
    int frames = 0;
    while (walk.GetBool("Walk") && frames++ < 300) Step();
    ASSERT_FALSE(walk.GetBool("Walk"));
    EXPECT_LT(Vector3::Distance(chicken.transform().position(), node.position()), 0.3f);

    // The pause: 3 s (the agent settles on the node meanwhile), then the loop walks to the node
    // again, wherever it is now.
    StepSeconds(1.0f);
    const Vector3 rested = chicken.transform().position();
    ExpectNear(rested, node.position(), 0.05f);
    node.SetPosition({3, 0, 3});
    // 1.0 + 1.9 = 2.9 s into the pause the chicken must still stand at the old place; the next 0.2
    // s crosses the 3 s mark.
    StepSeconds(1.9f);
    EXPECT_FALSE(walk.GetBool("Walk"));
    ExpectNear(chicken.transform().position(), rested);
    StepSeconds(0.2f);
    EXPECT_TRUE(walk.GetBool("Walk"));
    StepSeconds(0.3f);
    EXPECT_GT(chicken.transform().position().z, 0.3f);

    // Picked up mid-walk: the walk stops at once and never comes back.
    PlayerController& player = Character("Player", 4, {-3, 0, 0});
    // Copied before the pickup, so the checks below follow this very routine whatever happens to
    // the field.
    const engine::RoutineHandle wander = chicken.moveCor;
    ASSERT_TRUE(world->routines().IsRunning(wander));
    Enter(section, player);
    EXPECT_FALSE(world->routines().IsRunning(wander));
    EXPECT_FALSE(walk.GetBool("Walk"));
    EXPECT_FALSE(agent.enabled());
    StepSeconds(0.5f + kDt);
    ASSERT_EQ(player.List_FruitItem.size(), 1u);
    // Longer than the 3 s pause, so a wander loop that survived the pickup would have set Walk
    // again.
    StepSeconds(5.0f);
    EXPECT_FALSE(walk.GetBool("Walk"));
    EXPECT_FALSE(agent.enabled());
    ExpectNear(chicken.transform().position(), Slot(player, 0)->position());
}

}  // namespace
