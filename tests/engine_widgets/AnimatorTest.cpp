/*
 * Checks that an Animator added to a World object stores parameters, state and triggers so they
 * can be read back, with a fresh World per test.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

TEST(AnimatorTest, ParametersReadBackAndUnknownOnesReadAsDefaults) {
    World world;
    Animator& animator = world.CreateObject("customer").AddComponent<Animator>();
    // Names not yet set must read as false or zero.
    EXPECT_FALSE(animator.GetBool("Move"));
    EXPECT_EQ(animator.GetFloat("Blend"), 0.0f);
    animator.SetBool("Move", true);
    animator.SetBool("Carry", true);
    animator.SetBool("Move", false);
    animator.SetFloat("Blend", 0.5f);
    animator.SetInteger("Pose", 2);
    animator.speed = 3.5f;
    animator.Play("Sit");
    EXPECT_FALSE(animator.GetBool("Move"));
    EXPECT_TRUE(animator.GetBool("Carry"));
    EXPECT_EQ(animator.GetFloat("Blend"), 0.5f);
    EXPECT_EQ(animator.GetInteger("Pose"), 2);
    // Three SetBool calls leave two entries: the second "Move" overwrites the first, and a false
    // value still keeps its entry.
    EXPECT_EQ(animator.bools().size(), 2u);
    EXPECT_EQ(animator.currentState(), "Sit");
    EXPECT_EQ(animator.playCount(), 1);
}

TEST(AnimatorTest, TriggerStaysSetUntilConsumedOrReset) {
    World world;
    Animator& animator = world.CreateObject("panel").AddComponent<Animator>();
    animator.SetTrigger("show");
    // Stepping the world must not clear a pending trigger.
    world.Step(0.1f);
    EXPECT_TRUE(animator.GetTrigger("show"));
    EXPECT_TRUE(animator.ConsumeTrigger("show"));
    // The first consume cleared it, so a second returns false.
    EXPECT_FALSE(animator.ConsumeTrigger("show"));
    animator.SetTrigger("show");
    animator.ResetTrigger("show");
    EXPECT_FALSE(animator.GetTrigger("show"));
    // Counts both SetTrigger calls; consuming and resetting don't lower it.
    EXPECT_EQ(animator.triggerCount("show"), 2);
    EXPECT_EQ(animator.triggerCount("hide"), 0);
}

}  // namespace
