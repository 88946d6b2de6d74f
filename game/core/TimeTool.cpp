#include "game/core/TimeTool.h"

#include <cstdlib>
#include <limits>

#include "engine/time/Clock.h"

namespace {

// Milliseconds from 0001-01-01 00:00 to 1970-01-01 00:00 in the proleptic Gregorian calendar.
constexpr int64_t kMsFromYearOneTo1970 = 62135596800000;

// At least two digits, a minus sign in front of negative values: 5 -> "05", -5 -> "-05".
std::string TwoDigits(int64_t value) {
    std::string digits = std::to_string(std::llabs(value));
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return value < 0 ? "-" + digits : digits;
}

// a - b without overflow: saturates for timestamps far outside any real date.
int64_t SaturatingSub(int64_t a, int64_t b) {
    int64_t result = 0;
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

int64_t TimeTool::GetCurrTimeDis() { return engine::Clock::LocalNowMs() / engine::Clock::kMsPerSecond; }

int64_t TimeTool::GetCurrTime() { return engine::Clock::LocalNowMs() + kMsFromYearOneTo1970; }

std::string TimeTool::GetTimeHourString(int64_t timestamp) {
    const int64_t passedMs = SaturatingSub(engine::Clock::UtcNowMs(), timestamp);
    const int64_t hours = passedMs / 3600000 % 24;
    const int64_t minutes = passedMs / 60000 % 60;
    const int64_t seconds = passedMs / 1000 % 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}
