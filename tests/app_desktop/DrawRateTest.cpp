// How often the window draws, and that drawing less often leaves the simulation as it is.
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/loop/DrawRate.h"
#include "desktop/loop/FramePacer.h"

namespace {

using desktop::DrawRate;
using desktop::FramePacer;

TEST(DrawRateTest, FullWhilePlayedThirtyWhenIdleOrOnBattery) {
    DrawRate rate(false, 10.0);
    rate.Activity(100.0);
    EXPECT_EQ(rate.Interval(100.0), DrawRate::kFull);
    EXPECT_EQ(rate.Interval(109.9), DrawRate::kFull);
    EXPECT_EQ(rate.Interval(110.0), DrawRate::kSaving) << "ten seconds without input or camera movement";
    rate.Activity(111.0);
    EXPECT_EQ(rate.Interval(111.0), DrawRate::kFull) << "a touch brings the full rate back";

    DrawRate battery(true, 10.0);
    battery.Activity(5.0);
    EXPECT_EQ(battery.Interval(5.0), DrawRate::kSaving) << "the setting holds 30 fps always";
}

// A minute of wall time drawn at 60 or at 30 frames a second: the paced simulation runs the
// same fixed steps, only more of them per drawn frame.
TEST(DrawRateTest, EitherRateRunsTheSameFixedSteps) {
    for (const double interval : {DrawRate::kFull, DrawRate::kSaving}) {
        FramePacer pacer(1.0 / 60);
        pacer.Reset(0.0);
        long steps = 0;
        int most = 0;
        for (double now = 0.0; now < 60.0 - 1e-9; now += interval) {
            const int due = pacer.StepsDue(now);
            steps += due;
            most = std::max(most, due);
        }
        EXPECT_NEAR(static_cast<double>(steps), 3600.0, 2.0) << interval;
        EXPECT_LE(most, 3) << interval;
    }
}

}  // namespace
