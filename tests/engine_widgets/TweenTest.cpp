/*
 * Checks tweens by stepping a world in fixed steps of 0.1 s and comparing transforms, completion
 * callbacks and handles after a known number of frames. Each tween is made through Tween, advanced
 * by the world's step, and ends by finishing, by being killed or by losing its target. The
 * callbacks count or set a flag, so a missing or repeated call shows.
 */
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;

namespace {

struct TweenTest : ::testing::Test {
    World world;
    void Frame() { world.Step(0.1f); }
};

TEST_F(TweenTest, MoveReachesItsWorldTargetExactlyAtItsDurationAndCallsBackOnce) {
    GameObject& parent = world.CreateObject("machine");
    // The parent is off the origin, so a target mistaken for a local position would end up 10
    // units away in x.
    parent.transform().SetPosition({10, 0, 0});
    GameObject& product = world.CreateObject("product", &parent);
    int calls = 0;
    const Vector3 target{13.3f, 0.7f, -2.1f};
    TweenHandle handle = Tween::Move(product.transform(), target, 0.3f).OnComplete([&] { ++calls; });
    Frame();  // 0.1 s of 0.3 s: a third of the way
    // The product starts at its parent's place, x = 10, so a third of the way is 10 + 1.1 = 11.1.
    EXPECT_NEAR(product.transform().position().x, 10 + 3.3f / 3, 1e-4f);
    Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(handle.IsActive());
    Frame();  // three frames of 0.1 s add up to a hair under 0.3 s in floats
    EXPECT_EQ(calls, 1);
    const Vector3 at = product.transform().position();
    EXPECT_NEAR(at.x, target.x, 1e-5f);
    EXPECT_NEAR(at.y, target.y, 1e-5f);
    EXPECT_NEAR(at.z, target.z, 1e-5f);
    EXPECT_FALSE(handle.IsActive());
    // One more frame shows that a finished tween does not call back again.
    Frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ChainedTweensKeepTheirTotalTimeAndScaleEases) {
    GameObject& product = world.CreateObject("product");
    bool done = false;
    // The second tween is made inside the first one's callback, so it starts at 1.0 s and no frame
    // may be lost between them.
    Tween::MoveLocal(product.transform(), {0, 1, 0}, 1.0f).OnComplete([&] {
        Tween::MoveLocal(product.transform(), {0, 1, 5}, 0.5f).OnComplete([&] { done = true; });
    });
    Tween::Scale(product.transform(), 2.0f, 1.0f, Ease::OutQuad);
    for (int i = 0; i < 5; ++i) Frame();
    // The scale goes from 1 to 2, and OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, which gives 1.75.
    EXPECT_NEAR(product.transform().localScale().x, 1.75f, 1e-5f);  // OutQuad at half time: 3/4 of the way
    for (int i = 0; i < 9; ++i) Frame();
    // 14 frames have run, 1.4 s of the 1.5 s total.
    EXPECT_FALSE(done);
    EXPECT_EQ(product.transform().localScale(), Vector3(2, 2, 2));
    Frame();  // 1.5 s after the first tween was made
    EXPECT_TRUE(done);
    EXPECT_EQ(product.transform().localPosition(), Vector3(0, 1, 5));
}

TEST_F(TweenTest, TweenDiesQuietlyWithItsTarget) {
    GameObject& coin = world.CreateObject("coin");
    GameObject& other = world.CreateObject("other");
    int calls = 0;
    TweenHandle removed = Tween::Move(coin.transform(), {5, 0, 0}, 0.2f).OnComplete([&] { ++calls; });
    Frame();
    world.Destroy(coin);
    Frame();
    // Destroyed in the very frame it would have finished: no callback either.
    Tween::Move(other.transform(), {1, 0, 0}, 0.1f).OnComplete([&] { ++calls; });
    // The tween lasts 0.1 s, exactly one frame, so the next frame would both finish it and remove
    // its target.
    world.Destroy(other);
    Frame();
    Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(removed.IsActive());
    removed.OnComplete([&] { ++calls; }).Kill(true);  // a stale handle does nothing
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TweenSystem::Of(world).activeCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    int calls = 0;
    TweenHandle ta = Tween::MoveLocal(a.transform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
    // Adding 10 instead of 1 tells the callbacks apart: a total of 10 means that only b's ran.
    Tween::MoveLocal(b.transform(), {2, 0, 0}, 1.0f).OnComplete([&] { calls += 10; });
    Frame();
    ta.Kill();
    // Killing by target returns the number of tweens it ended; true makes them jump to the end
    // value and call back.
    EXPECT_EQ(Tween::Kill(b.transform(), true), 1);
    Frame();
    EXPECT_EQ(calls, 10);
    // One frame of 0.1 s out of 1 s: a stays where the kill left it.
    EXPECT_NEAR(a.transform().localPosition().x, 0.1f, 1e-5f);
    EXPECT_EQ(b.transform().localPosition(), Vector3(2, 0, 0));
}

}  // namespace
