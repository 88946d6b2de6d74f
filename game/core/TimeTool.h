#pragma once
// The game's one convention for stored wall times: the local wall-clock time counted as if it
// were UTC. The player record's last-seen time, the daily refresh and the offline earnings all
// write and read times this way, so they agree with each other whatever the device's zone.
#include <cstdint>
#include <string>

class TimeTool {
public:
    // Whole seconds from 1970-01-01 00:00:00 to the current local wall-clock time, truncated
    // towards zero. On a device at UTC+8 this is the Unix time plus 28800.
    static int64_t GetCurrTimeDis();
    // Milliseconds of the current local wall-clock time counted from 0001-01-01 00:00.
    static int64_t GetCurrTime();
    // Time passed from timestamp (milliseconds since 1970-01-01 UTC) to now (UTC) as "HH:MM:SS":
    // hours 0 to 23 with whole days dropped; a timestamp in the future gives negative parts
    // ("-01:-05:-09").
    static std::string GetTimeHourString(int64_t timestamp);
};
