/*
 * Checks the clock, the calendar arithmetic and the time helpers built on them. Most tests pin the
 * clock to a known instant and zone offset, then compare exact results, since TimeTool reads the
 * current time from Clock itself. Times are 64-bit milliseconds since 1970, and a local time is
 * the UTC value plus the offset. The clock setting is shared by the whole process, so the fixture
 * returns it to the system after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include "engine/time/Clock.h"
#include "game/core/GlobalConfig.h"
#include "game/core/TimeTool.h"

using engine::Clock;
using engine::DateTime;

namespace {

constexpr int32_t kUtcPlus8 = 8 * 3600;
// 2025-03-14 22:30:15.250 UTC, which is 2025-03-15 06:30:15.250 at UTC+8.
constexpr int64_t kSomeInstantMs = 1741991415250;

class ClockTest : public testing::Test {
protected:
    // A clock left fixed would give later tests a frozen time.
    void TearDown() override { Clock::UseSystem(); }
};

}  // namespace

TEST_F(ClockTest, FixedClockGivesTheInstantAndOffsetAndAdvances) {
    Clock::SetFixed(kSomeInstantMs, kUtcPlus8);
    EXPECT_TRUE(Clock::IsFixed());
    EXPECT_EQ(Clock::UtcNowMs(), kSomeInstantMs);
    // A fixed clock has one offset for all instants, so the argument does not matter here.
    EXPECT_EQ(Clock::LocalOffsetSeconds(0), kUtcPlus8);
    EXPECT_EQ(Clock::LocalNowMs(), kSomeInstantMs + 28800000);

    Clock::Advance(1500);
    EXPECT_EQ(Clock::UtcNowMs(), kSomeInstantMs + 1500);

    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsFixed());
    // Only a fixed clock can be advanced; on the system clock the call throws.
    EXPECT_THROW(Clock::Advance(1), std::logic_error);
}

TEST_F(ClockTest, SystemClockFollowsTheSystemAndItsZone) {
    // std::time counts whole seconds, so this value is never later than the clock read next; the 5
    // seconds below leave room for a slow run.
    const int64_t before = static_cast<int64_t>(std::time(nullptr)) * 1000;
    const int64_t now = Clock::UtcNowMs();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 5000);

    // A POSIX zone string needs no zone database: "XYZ-8" is eight hours east of UTC.
    const char* previous = std::getenv("TZ");
    // Copied because the setenv calls below may overwrite the text that getenv points to.
    const std::string saved = previous ? previous : "";
    setenv("TZ", "XYZ-8", 1);
    // Makes the C library read TZ again.
    tzset();
    EXPECT_EQ(Clock::LocalOffsetSeconds(kSomeInstantMs), kUtcPlus8);
    // POSIX offsets count westwards, so +5 means five hours behind UTC.
    setenv("TZ", "ABC+5", 1);
    tzset();
    EXPECT_EQ(Clock::LocalOffsetSeconds(kSomeInstantMs), -5 * 3600);
    // An unset variable is not the same as an empty one, so it is removed rather than set to "".
    if (previous) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(ClockTest, CalendarBreakdownAndBack) {
    struct Case {
        int64_t localMs;
        DateTime expected;
    };
    // Each pair is checked in both directions. -1 must be the last millisecond of 1969, which
    // requires rounding down rather than towards zero.
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 0}},
        {-1, {1969, 12, 31, 23, 59, 59, 999}},
        {951782400000, {2000, 2, 29, 0, 0, 0, 0}},
        {951868799999, {2000, 2, 29, 23, 59, 59, 999}},
        {4107542400000, {2100, 3, 1, 0, 0, 0, 0}},  // 2100 is not a leap year
        {kSomeInstantMs + 28800000, {2025, 3, 15, 6, 30, 15, 250}},
        {253402300799000, {9999, 12, 31, 23, 59, 59, 0}},
        {-62135596800000, {1, 1, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::ToDateTime(c.localMs), c.expected) << c.localMs;
        EXPECT_EQ(Clock::FromDateTime(c.expected), c.localMs) << c.localMs;
    }
    // Out-of-range fields carry over.
    EXPECT_EQ(Clock::FromDateTime({2024, 12, 31, 24, 0, 0, 0}), Clock::FromDateTime({2025, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Clock::FromDateTime({2024, 13, 1, 0, 0, 0, 0}), Clock::FromDateTime({2025, 1, 1, 0, 0, 0, 0}));
    // Day 0 is the day before the 1st, here 29 February because 2024 is a leap year.
    EXPECT_EQ(Clock::FromDateTime({2024, 3, 0, 0, 0, 0, 0}), Clock::FromDateTime({2024, 2, 29, 0, 0, 0, 0}));
    // Month 0 is December of the year before.
    EXPECT_EQ(Clock::FromDateTime({2024, 0, 1, 0, 0, 0, 0}), Clock::FromDateTime({2023, 12, 1, 0, 0, 0, 0}));

    EXPECT_EQ(Clock::StartOfDay(kSomeInstantMs), Clock::FromDateTime({2025, 3, 14, 0, 0, 0, 0}));
    // Rounds down before 1970 too: -1 belongs to the day that starts at -86400000, not at 0.
    EXPECT_EQ(Clock::StartOfDay(-1), -Clock::kMsPerDay);
}

TEST_F(ClockTest, LocalHourCrossesMidnightWithTheZone) {
    // 21:59:59 UTC is 05:59:59 the next day at UTC+8: before the daily refresh hour; a second
    // later it is 06:00:00, the refresh moment, and not midnight.
    const int64_t utc = Clock::FromDateTime({2025, 1, 1, 21, 59, 59, 0});
    Clock::SetFixed(utc, kUtcPlus8);
    DateTime local = Clock::ToDateTime(Clock::LocalNowMs());
    EXPECT_EQ(local, (DateTime{2025, 1, 2, 5, 59, 59, 0}));
    EXPECT_LT(local.hour, GlobalConfig::DailyRefreshHour);

    Clock::Advance(1000);
    local = Clock::ToDateTime(Clock::LocalNowMs());
    EXPECT_EQ(local.hour, GlobalConfig::DailyRefreshHour);
    // The refresh moment is local midnight plus the refresh hour in milliseconds; LL keeps the
    // product in 64 bits.
    const int64_t refresh = Clock::StartOfDay(Clock::LocalNowMs()) + GlobalConfig::DailyRefreshHour * 3600000LL;
    EXPECT_EQ(Clock::LocalNowMs(), refresh);
}

TEST_F(ClockTest, CurrTimeDisIsLocalTimeCountedAsUtc) {
    Clock::SetFixed(kSomeInstantMs, kUtcPlus8);
    EXPECT_EQ(TimeTool::GetCurrTimeDis(), kSomeInstantMs / 1000 + 8 * 3600);
    // An offset of minus three and a half hours shows that the minutes of a zone count as well.
    Clock::SetFixed(kSomeInstantMs, -3 * 3600 - 1800);
    EXPECT_EQ(TimeTool::GetCurrTimeDis(), kSomeInstantMs / 1000 - 3 * 3600 - 1800);
    // Truncated towards zero, also before 1970.
    Clock::SetFixed(-1500, 0);
    // -1.5 s becomes -1; rounding down would give -2.
    EXPECT_EQ(TimeTool::GetCurrTimeDis(), -1);
    Clock::SetFixed(1999, 0);
    EXPECT_EQ(TimeTool::GetCurrTimeDis(), 1);
}

TEST_F(ClockTest, CurrTimeCountsMillisecondsFromYearOne) {
    Clock::SetFixed(0, 0);
    // The distance from the start of year 1 to 1970, the same number that stands negated in the
    // calendar table above.
    EXPECT_EQ(TimeTool::GetCurrTime(), 62135596800000);
    Clock::SetFixed(kSomeInstantMs, kUtcPlus8);
    EXPECT_EQ(TimeTool::GetCurrTime(), 62135596800000 + kSomeInstantMs + 28800000);
}

TEST_F(ClockTest, TimeHourStringShowsTheTimePassedWithinADay) {
    Clock::SetFixed(kSomeInstantMs, kUtcPlus8);
    // How long before the fixed instant the start lies; a negative value puts it in the future.
    struct Case {
        int64_t agoMs;
        const char* expected;
    };
    // Parts of a second are cut off, so 999 ms still shows zero. For 26 h only the 2 h beyond the
    // whole day remain, and a start in the future puts a minus sign on each field.
    const Case cases[] = {
        {0, "00:00:00"},
        {999, "00:00:00"},
        {5000, "00:00:05"},
        {(2 * 3600 + 3 * 60 + 4) * 1000LL, "02:03:04"},
        {(26 * 3600 + 3 * 60 + 4) * 1000LL, "02:03:04"},  // whole days dropped
        {(23 * 3600 + 59 * 60 + 59) * 1000LL + 999, "23:59:59"},
        {-(1 * 3600 + 5 * 60 + 9) * 1000LL, "-01:-05:-09"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeTool::GetTimeHourString(kSomeInstantMs - c.agoMs), c.expected) << c.agoMs;
    }
    // The zone offset plays no part: both ends are UTC.
    Clock::SetFixed(kSomeInstantMs, -kUtcPlus8);
    EXPECT_EQ(TimeTool::GetTimeHourString(kSomeInstantMs - 5000), "00:00:05");
    // Absurd timestamps do not overflow.
    EXPECT_NO_THROW(TimeTool::GetTimeHourString(INT64_MIN));
    // Only the absence of an exception is checked, not the text. For INT64_MIN above, the plain
    // difference from the current time would not fit in 64 bits.
    EXPECT_NO_THROW(TimeTool::GetTimeHourString(INT64_MAX));
}
