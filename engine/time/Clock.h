#pragma once
// The wall clock: the current UTC instant and the local zone offset. The real clock reads the
// system; tests and replays fix it to an instant and an offset and advance it by hand, so that
// everything that stores or compares wall times is deterministic.
//
// Instants are milliseconds since 1970-01-01 00:00:00 UTC. A "local instant" is the local
// wall-clock time counted the same way as if it were UTC (UTC instant + zone offset); it is what
// the date breakdown below takes and gives.
#include <cstdint>

namespace engine {

// A calendar date and time of day, as on a wall clock.
struct DateTime {
    int32_t year = 1970;
    int32_t month = 1;   // 1 to 12
    int32_t day = 1;     // 1 to 31
    int32_t hour = 0;    // 0 to 23
    int32_t minute = 0;  // 0 to 59
    int32_t second = 0;  // 0 to 59
    int32_t millisecond = 0;

    bool operator==(const DateTime&) const = default;
};

class Clock {
public:
    static constexpr int64_t kMsPerSecond = 1000;
    static constexpr int64_t kMsPerDay = 86400 * kMsPerSecond;

    static constexpr int64_t kMaxShiftSeconds = int64_t{100} * 366 * 86400;
    // Milliseconds since 1970-01-01 00:00:00 UTC, now.
    static int64_t UtcNowMs();
    // How far the system clock is read ahead (negative: behind): FIELDSHELF_CLOCK_SHIFT_SECONDS
    // at start-up, as if the device's clock had been moved; 0 when unset, malformed or beyond a
    // century. Lets a test restart the game hours "later" without waiting.
    static int64_t SystemShiftMs();
    // The local zone's offset from UTC in seconds (east positive) at the given UTC instant.
    static int32_t LocalOffsetSeconds(int64_t utcMs);
    // The local wall-clock time now, counted as if it were UTC.
    static int64_t LocalNowMs();

    // Stops the clock at utcMs in a zone offsetSeconds east of UTC (no daylight saving).
    static void SetFixed(int64_t utcMs, int32_t offsetSeconds);
    // Moves a fixed clock on; throws std::logic_error while the system clock is in use, since
    // the real time cannot be moved.
    static void Advance(int64_t ms);
    // Back to the system clock and the system's zone.
    static void UseSystem();
    static bool IsFixed();

    // Calendar breakdown of a local instant (proleptic Gregorian, any instant before or after 1970).
    static DateTime ToDateTime(int64_t localMs);
    // The local instant of a calendar date and time; fields out of range carry over
    // (hour 24 is the next day's midnight, day 0 the last day of the previous month).
    static int64_t FromDateTime(const DateTime& dateTime);
    // Midnight at the start of the local instant's day.
    static int64_t StartOfDay(int64_t localMs);
};

}  // namespace engine
