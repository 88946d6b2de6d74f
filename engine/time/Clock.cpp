/*
 * Reads the wall clock and converts between instants and calendar dates using integer arithmetic
 * alone. Readings go through one shared state: while it is fixed, both the instant and the zone
 * offset come from it; otherwise both come from the system, with the instant moved by a shift
 * taken from the environment. The calendar functions keep no state and know no zone, so a caller
 * adds the offset first, as LocalNowMs does.
 */
#include "engine/time/Clock.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "engine/app/Log.h"

namespace engine {
namespace {

struct FixedClock {
    bool fixed = false;
    int64_t utcMs = 0;
    int32_t offsetSeconds = 0;
};

FixedClock& State() {
    static FixedClock state;
    return state;
}

// Division and remainder rounding towards negative infinity, for instants before 1970.
int64_t FloorDiv(int64_t a, int64_t b) {
    // Integer division truncates towards zero, so an inexact quotient of operands with different
    // signs is one too high: -1 / 1000 gives 0 and is lowered to -1.
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Days since 1970-01-01 of a Gregorian date (month 1 to 12). Counts in 400-year eras that
// start on 1 March, so the leap day is the last day of its year.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    // January and February count as the last months of the previous year, since years here start
    // in March.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0 for March, 31
    // for April, 61 for May.
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01,
    // which therefore gives 0.
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of DaysFromCivil, with the same eras and March-based years.
void CivilFromDays(int64_t days, int32_t& year, int32_t& month, int32_t& day) {
    days += 719468;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters only on day 146096,
    // the era's final one, which would otherwise land in year 400 instead of 399.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    day = static_cast<int32_t>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    month = static_cast<int32_t>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

int64_t Clock::SystemShiftMs() {
    // Worked out on the first call and then kept, so changing the variable later has no effect.
    static const int64_t shift = [] {
        const char* text = std::getenv("FIELDSHELF_CLOCK_SHIFT_SECONDS");
        if (!text || !*text) return int64_t{0};
        int64_t seconds = 0;
        const char* end = text + std::strlen(text);
        // from_chars takes a minus sign but no leading space or plus, so "+60" counts as
        // malformed.
        const auto [stop, ec] = std::from_chars(text, end, seconds);
        // A malformed or absurd value is ignored rather than letting the clock overflow, and said
        // so: a tester who wrote "1.5" or "3600s" would otherwise wonder why nothing moved.
        if (ec != std::errc() || stop != end || seconds > kMaxShiftSeconds || seconds < -kMaxShiftSeconds) {
            Log::Warn("Clock",
                      "FIELDSHELF_CLOCK_SHIFT_SECONDS is not a whole number of seconds within a century; "
                      "the clock is not shifted");
            return int64_t{0};
        }
        return seconds * kMsPerSecond;
    }();
    return shift;
}

int64_t Clock::UtcNowMs() {
    // A fixed clock is returned as it was set, without the shift.
    if (State().fixed) return State().utcMs;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() + SystemShiftMs();
}

int32_t Clock::LocalOffsetSeconds(int64_t utcMs) {
    if (State().fixed) return State().offsetSeconds;
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(utcMs, kMsPerSecond));
    std::tm local{};
    // An instant the system cannot break down is treated as UTC.
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
}

int64_t Clock::LocalNowMs() {
    // Read once, so that the offset belongs to the very instant it is added to.
    const int64_t utc = UtcNowMs();
    return utc + static_cast<int64_t>(LocalOffsetSeconds(utc)) * kMsPerSecond;
}

void Clock::SetFixed(int64_t utcMs, int32_t offsetSeconds) { State() = {true, utcMs, offsetSeconds}; }

void Clock::Advance(int64_t ms) {
    if (!State().fixed) throw std::logic_error("Clock::Advance needs a fixed clock (Clock::SetFixed)");
    State().utcMs += ms;
}

void Clock::UseSystem() { State() = {}; }

bool Clock::IsFixed() { return State().fixed; }

DateTime Clock::ToDateTime(int64_t localMs) {
    DateTime result;
    // Flooring puts -1 on day -1 with 86399999 ms left over, which is 1969-12-31 23:59:59.999.
    CivilFromDays(FloorDiv(localMs, kMsPerDay), result.year, result.month, result.day);
    const int64_t msOfDay = FloorMod(localMs, kMsPerDay);
    result.hour = static_cast<int32_t>(msOfDay / 3600000);
    result.minute = static_cast<int32_t>(msOfDay / 60000 % 60);
    result.second = static_cast<int32_t>(msOfDay / 1000 % 60);
    result.millisecond = static_cast<int32_t>(msOfDay % 1000);
    return result;
}

int64_t Clock::FromDateTime(const DateTime& dateTime) {
    // DaysFromCivil needs a month from 1 to 12, so the excess moves into the year first: month 13
    // of 2023 becomes January 2024, month 0 December 2022.
    const int64_t monthIndex = static_cast<int64_t>(dateTime.month) - 1;
    const int64_t year = dateTime.year + FloorDiv(monthIndex, 12);
    const int64_t month = FloorMod(monthIndex, 12) + 1;
    const int64_t days = DaysFromCivil(year, month, 1) + dateTime.day - 1;
    // Widened before multiplying, as 597 hours in milliseconds already exceed 32 bits.
    return days * kMsPerDay + static_cast<int64_t>(dateTime.hour) * 3600000 +
           static_cast<int64_t>(dateTime.minute) * 60000 + static_cast<int64_t>(dateTime.second) * 1000 +
           dateTime.millisecond;
}

int64_t Clock::StartOfDay(int64_t localMs) { return FloorDiv(localMs, kMsPerDay) * kMsPerDay; }

}  // namespace engine
