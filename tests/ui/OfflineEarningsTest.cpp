// What a returning player is offered, by the clock: the formula's examples, its guards, and the
// HUD start that opens (or does not open) the offline panel.
#include <gtest/gtest.h>

#include <limits>

#include "UiWorld.h"
#include "game/core/TimeTool.h"
#include "game/ui/OfflineEarnings.h"
#include "game/ui/Panel_Offline.h"

namespace {

// One absence and the coins it should earn.
struct AwayCase {
    const char* name;
    int64_t secondsAway;  // negative: the last-seen time lies in the future
    int32_t areas;
    int32_t coins;
};

std::ostream& operator<<(std::ostream& out, const AwayCase& c) { return out << c.name; }

class OfflineAmountTest : public ::testing::TestWithParam<AwayCase> {};

TEST_P(OfflineAmountTest, CoinsOffered) {
    const AwayCase& c = GetParam();
    // Any fixed moment would do, as the cases give only the distance from it to the last-seen
    // time.
    const int64_t now = 1'770'000'000;
    EXPECT_EQ(OfflineEarnings::Amount(now, now - c.secondsAway, c.areas), c.coins);
}

INSTANTIATE_TEST_SUITE_P(Away, OfflineAmountTest,
                         ::testing::Values(AwayCase{"FiftyNineMinutes", 59 * 60, 1, 0},
                                           AwayCase{"SixtyMinutesOneArea", 60 * 60, 1, 10},
                                           AwayCase{"FiveHoursTwelveAreas", 5 * 3600, 12, 100},
                                           AwayCase{"ThirtyHoursCappedAtADay", 30 * 3600, 3, 240},
                                           AwayCase{"TenAreasAreOneBlock", 2 * 3600, 10, 20},
                                           AwayCase{"NoAreasNoPanel", 5 * 3600, 0, 0},
                                           AwayCase{"ClockTurnedBack", -3 * 3600, 12, 0},
                                           AwayCase{"YearsAwayStillOneDay", int64_t{400} * 86400 * 365, 1, 240}),
                         [](const auto& info) { return std::string(info.param.name); });

// Subtracting the smallest int64_t from now does not fit in 64 bits, so a plain difference would
// overflow. That value must count as a very long absence, capped at 240, and the largest one as a
// time in the future, which earns nothing.
TEST(OfflineAmountTest, NoStoredTimeOverflowsTheSum) {
    const int64_t now = 1'770'000'000;
    EXPECT_EQ(OfflineEarnings::Amount(now, std::numeric_limits<int64_t>::min(), 1), 240);
    EXPECT_EQ(OfflineEarnings::Amount(now, std::numeric_limits<int64_t>::max(), 1), 0);
}

class OfflineStartTest : public UiWorld {
protected:
    // Sets up a player who has been here before. The first-login flag has to be cleared, since a
    // first launch offers nothing. Boot fixes the clock before it runs this setup, so the
    // last-seen time is measured from the same moment the HUD starts at.
    void Returning(int64_t secondsAway, int32_t areas, bool removeAD = false) {
        Boot(LocalMs(10, 12), [=](UserDataManager& data) {
            data.SetFirstLogin(false);
            data.SetLastLoginTime(TimeTool::GetCurrTimeDis() - secondsAway);
            for (int32_t i = 0; i < areas; ++i) data.AddUnlockedCount();
            data.SetRemoveAD(removeAD);
        });
    }
};

TEST_F(OfflineStartTest, FirstLaunchClearsTheFlagAndOffersNothing) {
    // The record keeps its first-login flag here, and the HUD's start is what clears it.
    Boot(LocalMs(10, 12), [](UserDataManager& data) { data.AddCoin(1250); });
    EXPECT_FALSE(Data().GetFirstLogin());
    EXPECT_FALSE(Shown("Panel_Offline"));
    EXPECT_EQ(TextOf("coinText"), "1250");
    EXPECT_EQ(TextOf("diamondText"), "0");
}

TEST_F(OfflineStartTest, FiveHoursWithTwelveAreasCollectsOneHundredOnce) {
    Returning(5 * 3600, 12);
    ASSERT_TRUE(Shown("Panel_Offline"));
    EXPECT_EQ(TextOf("offlineAmount"), "100");
    // Moves the clock 90 s past the start, so the last-seen time can match the present only if
    // collecting wrote it.
    engine::Clock::Advance(90'000);
    Tap("offlineGet");
    EXPECT_EQ(Data().GetCoin(), 100);
    EXPECT_EQ(TextOf("coinText"), "100");
    EXPECT_FALSE(Shown("Panel_Offline"));
    EXPECT_EQ(Data().GetLastLoginTime(), TimeTool::GetCurrTimeDis()) << "collecting marks the player as seen now";
    // Called directly because the panel is hidden by now and Tap insists on a button that is on
    // screen.
    Get<Panel_Offline>().Get();
    EXPECT_EQ(Data().GetCoin(), 100) << "a second collect grants nothing";
}

TEST_F(OfflineStartTest, DoubledCollectionWithoutAdverts) {
    // Thirty hours are capped to 240 coins, and doubling makes 480. With adverts removed the coins
    // arrive on the tap itself, with no time stepped.
    Returning(30 * 3600, 3, /*removeAD=*/true);
    ASSERT_EQ(TextOf("offlineAmount"), "240");
    Tap("offlineADGet");
    EXPECT_EQ(Data().GetCoin(), 480);
    EXPECT_FALSE(Shown("Panel_Offline"));
    EXPECT_EQ(Data().GetLastLoginTime(), TimeTool::GetCurrTimeDis());
}

TEST_F(OfflineStartTest, DoubledCollectionWaitsForTheAdvertsReward) {
    testing_support::LogCapture log;
    Returning(30 * 3600, 3);
    Tap("offlineADGet");
    Seconds(1);
    EXPECT_TRUE(log.Contains("Developer show video...."));
    // Without an advert to show there is no reward: nothing is granted and the panel stays.
    EXPECT_EQ(Data().GetCoin(), 0);
    EXPECT_TRUE(Shown("Panel_Offline"));
    // The same button is tapped again, now with a service behind it. One second in, the advert is
    // still running; after seven in all, the reward has paid the doubled 240.
    StartAdverts();
    Tap("offlineADGet");
    Seconds(1);
    EXPECT_EQ(Data().GetCoin(), 0) << "the advert is still playing";
    Seconds(6);
    EXPECT_EQ(Data().GetCoin(), 480);
    EXPECT_FALSE(Shown("Panel_Offline"));
}

TEST_F(OfflineStartTest, ALastSeenTimeInTheFutureShowsNoPanel) {
    // A negative absence puts the last-seen time one hour ahead of the clock. Twelve areas would
    // earn coins, so only the clock can be the reason for no panel.
    Returning(-3600, 12);
    EXPECT_FALSE(Shown("Panel_Offline"));
    EXPECT_EQ(Data().GetCoin(), 0);
}

TEST_F(OfflineStartTest, FiftyNineMinutesAwayShowsNoPanel) {
    Returning(59 * 60, 12);
    EXPECT_FALSE(Shown("Panel_Offline"));
}

TEST_F(OfflineStartTest, PauseResumeQuitAndTheHudsEndMarkTheLastSeenTime) {
    // Under an hour away, so no offline panel opens.
    Returning(59 * 60, 1);
    // Advances the clock a minute before each event, so an earlier mark is always out of date and
    // the times agree only if this event wrote a new one.
    const auto seenAfter = [&](const std::function<void()>& event) {
        engine::Clock::Advance(60'000);
        event();
        return Data().GetLastLoginTime() == TimeTool::GetCurrTimeDis();
    };
    EXPECT_TRUE(seenAfter([&] { world.SendApplicationPause(true); }));
    EXPECT_TRUE(seenAfter([&] { world.SendApplicationPause(false); }));
    EXPECT_TRUE(seenAfter([&] { world.SendApplicationQuit(); }));
    // Kept last because ui points at a destroyed HUD afterwards. The step gives the HUD's end a
    // chance to run before the time is read.
    EXPECT_TRUE(seenAfter([&] {
        world.Destroy(ui->gameObject());
        world.Step(1.0f / 60);
    }));
}

}  // namespace
