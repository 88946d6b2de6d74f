// The 06:00 refresh of the two daily advert counters, at start and by timer, and the banner
// request 180 s into the run.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/time/Time.h"
#include "game/progression/UpdateManager.h"

namespace {

// One start of the game and what it should do to the counters. The times are local wall-clock
// milliseconds made by LocalMs.
struct RefreshCase {
    const char* name;
    int64_t lastSeenLocalMs;  // 0: a new record
    int64_t startLocalMs;
    // True when both counters must already be zero straight after boot, before any game time has
    // been run.
    bool resetAtStart;
    // Game seconds from startLocalMs to the next 06:00, so a start at 07:00 gives 23 * 3600.
    float secondsToTimer;
};

std::ostream& operator<<(std::ostream& out, const RefreshCase& c) { return out << c.name; }

class DailyRefreshTest : public UiWorld, public ::testing::WithParamInterface<RefreshCase> {
protected:
    bool Fresh() { return Data().GetWatchADCount() == 0 && Data().GetWatchADCoinCount() == 0; }
    // Coarse steps up to a minute before `seconds` from now, then one-second steps: the timer
    // counts game time, which only has to add up.
    void Run(double seconds) {
        // The end is fixed before stepping, and the fine steps cover whatever the clock says is
        // left, so the coarse steps need not land on an exact second.
        const double end = engine::Time::timeAsDouble() + seconds;
        if (seconds > 120) testing_support::StepFor(world, float(seconds - 60), 100.0f);
        testing_support::StepFor(world, float(end - engine::Time::timeAsDouble()), 1.0f);
    }
    // Makes both counters non-zero again, so that a later zero can only come from a new refresh.
    void Spend() {
        Data().SetWatchADCount(3);
        Data().SetWatchADCoinCount(5);
    }
};

TEST_P(DailyRefreshTest, CountersStartAgainAtSixInTheMorning) {
    const RefreshCase& c = GetParam();
    Boot(c.startLocalMs, [&](UserDataManager& data) {
        // The record keeps seconds while the cases are in milliseconds. A 0 stays 0 and still
        // means a new record.
        data.SetLastLoginTime(c.lastSeenLocalMs / 1000);
        data.SetWatchADCount(3);
        data.SetWatchADCoinCount(5);
    });
    EXPECT_EQ(Fresh(), c.resetAtStart);
    Spend();
    // The two runs bracket the refresh by five seconds on each side: for a start at 05:45 the
    // counters are checked after 895 s and again after 905 s.
    Run(c.secondsToTimer - 5);
    EXPECT_FALSE(Fresh()) << "not before the next 06:00";
    Run(10);
    EXPECT_TRUE(Fresh()) << "at the next 06:00";
    Spend();
    // A whole further day passes another 06:00, yet the spent values must survive it.
    Run(86400);
    EXPECT_FALSE(Fresh()) << "the timer is armed once per run";
}

INSTANTIATE_TEST_SUITE_P(
    Clock, DailyRefreshTest,
    ::testing::Values(RefreshCase{"YesterdayLateStartedAfterSix", LocalMs(9, 23), LocalMs(10, 7), true, 23 * 3600},
                      RefreshCase{"EarlyMorningBeforeSix", LocalMs(10, 5, 30), LocalMs(10, 5, 45), false, 15 * 60},
                      RefreshCase{"TwoDaysAwayStartedBeforeSix", LocalMs(8, 12), LocalMs(10, 5), false, 3600},
                      RefreshCase{"SeenAfterSixToday", LocalMs(10, 6, 30), LocalMs(10, 8), false, 22 * 3600},
                      RefreshCase{"NewRecordAfterSix", 0, LocalMs(10, 9), true, 21 * 3600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DailyRefreshTimeTest, TheNextRefreshIsTodayBeforeSixAndTomorrowFromSix) {
    // 06:00 itself already belongs to the new day: 05:59 gives the same morning, 06:00 gives the
    // next one.
    EXPECT_EQ(UpdateManager::GetNextRefreshTime(LocalMs(10, 5, 59)), LocalMs(10, 6));
    EXPECT_EQ(UpdateManager::GetNextRefreshTime(LocalMs(10, 6)), LocalMs(11, 6));
    EXPECT_EQ(UpdateManager::GetNextRefreshTime(LocalMs(31, 23)), LocalMs(32, 6)) << "across the month";
}

class BannerTimerTest : public UiWorld {};

TEST_F(BannerTimerTest, TheBannerIsAskedForOnceAtThreeMinutesOfGameTime) {
    Boot(LocalMs(10, 12));
    UpdateManager& manager = Get<UpdateManager>();
    // 178 s and then 3 s more put the two checks on either side of the 180 s mark.
    testing_support::StepFor(world, 178, 0.5f);
    EXPECT_FALSE(manager.hasCalledFunction);
    testing_support::StepFor(world, 3, 0.5f);
    EXPECT_TRUE(manager.hasCalledFunction);
}

}  // namespace
