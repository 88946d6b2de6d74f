// The frame-time record: summary figures over many frames and what ran in the slowest ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/app/FrameStats.h"
#include "engine/scene/World.h"

namespace {

using engine::FrameStats;

struct SlowSystem : engine::WorldSystem {
    int frames = 0;
    void Step(engine::Phase phase) override {
        // A world calls Step for several phases in a frame; counting one of them makes frames go
        // up once per world step.
        if (phase == engine::Phase::Navigation) ++frames;
    }
};

TEST(FrameStatsTest, SummaryAndSlowestFramesWithTheirStages) {
    FrameStats stats;
    // 200 frames: 196 of 1 ms, then 2, 3, 9 and 5 ms; the 99th percentile lies among the slow.
    for (int i = 0; i < 200; ++i) {
        // Frame numbers start at 1, so i == 198, the 9 ms frame, is number 199 below.
        const double ms = i < 196 ? 1.0 : (i == 196 ? 2.0 : i == 197 ? 3.0 : i == 198 ? 9.0 : 5.0);
        stats.BeginFrame();
        stats.Stage("update", nullptr, ms * 0.25e-3);
        stats.Stage("navigation", &typeid(SlowSystem), ms * 0.75e-3);
        stats.EndFrame(ms * 1e-3, ms * 0.5e-3);
    }
    EXPECT_EQ(stats.frames(), 200);
    EXPECT_NEAR(stats.meanSeconds(), (196 + 2 + 3 + 9 + 5) / 200.0 * 1e-3, 1e-9);
    // 99% of 200 frames is 198: in ascending order 196 frames of 1 ms come first, then 2 ms, and
    // the 198th is 3 ms.
    EXPECT_NEAR(stats.p99Seconds(), 3e-3, 1.5e-6);
    EXPECT_DOUBLE_EQ(stats.worstSeconds(), 9e-3);
    ASSERT_EQ(stats.slowest().size(), FrameStats::kSlowestKept);
    // Slowest first, not in the order they ran: 9 ms is frame 199, 5 ms frame 200 and 3 ms frame
    // 198.
    EXPECT_EQ(stats.slowest()[0].number, 199);
    EXPECT_EQ(stats.slowest()[1].number, 200);
    EXPECT_EQ(stats.slowest()[2].number, 198);
    EXPECT_DOUBLE_EQ(stats.slowest()[0].cpuSeconds, 4.5e-3);
    const auto& stages = stats.slowest()[0].stages;
    ASSERT_EQ(stages.size(), 2u);
    // The update stage was recorded first, but navigation took 6.75 ms of the 9 ms frame against
    // 2.25 ms, so it leads.
    EXPECT_NE(stages[0].name.find("navigation"), std::string::npos) << "slowest stage first";
    EXPECT_NE(stages[0].name.find("SlowSystem"), std::string::npos) << stages[0].name;
    EXPECT_EQ(stages[1].name, "update");
}

TEST(FrameStatsTest, AnEmptyRecordPrintsZeros) {
    FrameStats stats;
    EXPECT_EQ(stats.p99Seconds(), 0.0);
    EXPECT_EQ(stats.worstSeconds(), 0.0);
    EXPECT_TRUE(stats.slowest().empty());
}

TEST(FrameStatsTest, AWorldTellsEveryStageAndSystemOfEachFrame) {
    engine::World world;
    SlowSystem& system = world.AddSystem<SlowSystem>();
    FrameStats stats;
    world.SetStageRecorder(&stats);
    for (int i = 0; i < 5; ++i) world.Step(1.0f / 60);
    // Detaches the recorder before one more step: the system counts six frames, the record stays
    // at five.
    world.SetStageRecorder(nullptr);
    world.Step(1.0f / 60);
    EXPECT_EQ(system.frames, 6) << "timing changes nothing the frame does";
    EXPECT_EQ(stats.frames(), 5);
    for (const auto& frame : stats.slowest()) {
        EXPECT_GE(frame.cpuSeconds, 0.0);
        EXPECT_LE(frame.cpuSeconds, frame.seconds + 1e-3) << "a frame's thread cannot use more than the frame took";
    }
    std::string names;
    for (const auto& stage : stats.slowest().front().stages) names += stage.name + ";";
    // The system's stage is looked up with a space instead of a semicolon, because more of its
    // name follows the word navigation.
    for (const char* stage : {"starts;", "update;", "late update;", "routines;", "destroy;", "navigation "})
        EXPECT_NE(names.find(stage), std::string::npos) << stage << " in " << names;
}

}  // namespace
