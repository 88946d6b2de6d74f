// What the frame statistics report and how draw-list building tells component kinds apart.
#include <gtest/gtest.h>

#include "desktop/loop/FrameTimes.h"
#include "desktop/scene/ComponentKinds.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"

namespace {

using desktop::FrameTimes;

TEST(FrameTimesTest, SummarisesTheFramesAfterTheSkippedOnesWithTheMedianOfEachPart) {
    FrameTimes times;
    // Two slow start-up frames that must not count, then 1..100 ms, each split 10/20/30/40 %.
    times.Add(900, {900, 0, 0, 0});
    times.Add(800, {800, 0, 0, 0});
    // The times go in from slowest to fastest, so the expected figures come out only if the
    // summary orders the frames itself.
    for (int ms = 100; ms >= 1; --ms) {
        const float f = static_cast<float>(ms);
        times.Add(f, {f * 0.1f, f * 0.2f, f * 0.3f, f * 0.4f});
    }
    // Skipping 2 leaves the frames of 1 to 100 ms. With an even count the median is 50.0, one of
    // the frames, and not 50.5, the mean of the middle two.
    const std::vector<std::string> lines = times.Summary(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "frame times after the first second: median 50.0 ms, 95th percentile 95.0 ms, worst 100.0 ms");
    // Each part is 10, 20, 30 or 40 % of its frame, so its median is that share of 50 ms: 5, 10,
    // 15 and 20.
    EXPECT_EQ(lines[1], "median parts: stepping 5.0 ms, draw lists 10.0 ms, drawing 15.0 ms, showing 20.0 ms");
}

TEST(FrameTimesTest, TooShortARunHasNoSummary) {
    FrameTimes times;
    // Four frames with 2 skipped is exactly twice the skipped count, which is still too few.
    for (int i = 0; i < 4; ++i) times.Add(10, {1, 2, 3, 4});
    EXPECT_TRUE(times.Summary(2).empty()) << "no frames beyond twice the skipped ones";
    EXPECT_TRUE(FrameTimes().Summary(0).empty());
}

// Each concrete component type is classified once; an object's kinds are those of all its
// components, whatever their order.
TEST(ComponentKindsTest, ClassifiesEachTypeOnceAndCombinesTheKindsOfAnObject) {
    int calls = 0;
    // The kinds are bits, so an object with an animator (1) and a collider (2) gives 1 | 2 = 3.
    desktop::ComponentKinds kinds([&](const engine::Component& c) -> uint32_t {
        ++calls;
        if (dynamic_cast<const engine::Animator*>(&c)) return 1;
        if (dynamic_cast<const engine::BoxCollider*>(&c)) return 2;
        return 0;
    });
    engine::World world;
    engine::GameObject& both = world.CreateObject("Both");
    both.AddComponent<engine::BoxCollider>();
    both.AddComponent<engine::Animator>();
    engine::GameObject& animated = world.CreateObject("Animated");
    animated.AddComponent<engine::Animator>();
    engine::GameObject& bare = world.CreateObject("Bare");

    EXPECT_EQ(kinds.Of(both), 3u);
    EXPECT_EQ(kinds.Of(animated), 1u);
    EXPECT_EQ(kinds.Of(bare), 0u) << "a transform alone is of no kind";
    const int afterFirstLook = calls;
    // The animator on the second object and the transforms of the other two add no calls, because
    // their types were already classified for the first object.
    EXPECT_EQ(afterFirstLook, 3) << "transform, collider and animator, once each";
    for (int i = 0; i < 10; ++i) EXPECT_EQ(kinds.Of(both), 3u);
    EXPECT_EQ(calls, afterFirstLook) << "later visits only look the answer up";
}

}  // namespace
