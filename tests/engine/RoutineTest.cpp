#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

class Timed : public Component {
public:
    std::vector<int64_t> frames;  // frame numbers at which steps happened
    bool flag = false;
    int depthReached = 0;

    Routine Seconds(float s) {
        frames.push_back(Time::frameCount());
        co_await WaitForSeconds(s);
        frames.push_back(Time::frameCount());
    }
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        frames.push_back(Time::frameCount());
    }
    Routine Child(int depth) {
        depthReached = std::max(depthReached, depth);
        if (depth > 0) co_await Child(depth - 1);
    }
    Routine Parent() {
        co_await Seconds(0.1f);
        frames.push_back(-1);
    }
    Routine Forever() {
        while (true) {
            co_await WaitFrame();
            frames.push_back(Time::frameCount());
        }
    }
};

struct RoutineTest : ::testing::Test {
    World world;
    Timed& t = world.CreateObject("t").AddComponent<Timed>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
    }
};

TEST_F(RoutineTest, WaitForSecondsCountsGameTime) {
    t.StartRoutine(t.Seconds(0.5f));
    EXPECT_EQ(t.frames.size(), 1u) << "a routine runs at once up to its first wait";
    Frames(29);
    EXPECT_EQ(t.frames.size(), 1u);
    Frames(1);
    ASSERT_EQ(t.frames.size(), 2u);
    EXPECT_EQ(t.frames[1], 30);
    t.frames.clear();
    t.StartRoutine(t.Seconds(0));
    Frames(1);
    EXPECT_EQ(t.frames.size(), 2u) << "a zero wait still lasts one frame";
}

TEST_F(RoutineTest, WaitUntilGoesOnAtOnceWhenThePredicateHolds) {
    t.flag = true;
    t.StartRoutine(t.Until());
    EXPECT_EQ(t.frames, std::vector<int64_t>{0});
    t.flag = false;
    t.frames.clear();
    t.StartRoutine(t.Until());
    Frames(3);
    EXPECT_TRUE(t.frames.empty());
    t.flag = true;
    Frames(1);
    EXPECT_EQ(t.frames, std::vector<int64_t>{4});
}

TEST_F(RoutineTest, NestedRoutinesFinishBeforeTheirCallerAndDeepChainsDoNotGrowTheStack) {
    t.StartRoutine(t.Parent());
    Frames(6);
    ASSERT_EQ(t.frames.size(), 3u);
    EXPECT_EQ(t.frames.back(), -1);
    t.StartRoutine(t.Child(100000));
    EXPECT_EQ(t.depthReached, 100000);
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutinesStopByHandleByOwnerAndWithTheirObject) {
    RoutineHandle a = t.StartRoutine(t.Forever());
    t.StartRoutine(t.Forever());
    Frames(1);
    EXPECT_EQ(t.frames.size(), 2u);
    t.StopRoutine(a);
    Frames(1);
    EXPECT_EQ(t.frames.size(), 3u);
    t.StopAllRoutines();
    Frames(1);
    EXPECT_EQ(t.frames.size(), 3u);

    t.StartRoutine(t.Forever());
    t.gameObject().SetActive(false);
    EXPECT_EQ(world.routines().Count(), 0u) << "deactivating an object stops its routines";
    t.gameObject().SetActive(true);
    t.StartRoutine(t.Forever());
    world.Destroy(t.gameObject());
    Frames(1);
    EXPECT_EQ(world.routines().Count(), 0u);
}

}  // namespace
