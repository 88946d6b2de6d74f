#pragma once
// Game analytics: named events with a few fields, handed to one sink. The default sink appends a
// JSON line per event to a file in the persistent data folder (JsonLinesSink). Events say what
// happened in the game (a purchase, an advert's outcome), never who the player is: no device,
// account or placement identifiers, no free text typed by the player.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct AnalyticsField {
    std::string name;
    std::variant<int64_t, std::string> value;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // utcMs: when it happened, milliseconds since 1970 UTC.
    virtual void Record(int64_t utcMs, std::string_view event, const std::vector<AnalyticsField>& fields) = 0;
};

class Analytics {
public:
    // Hands the event to the sink, creating the default sink on first use. A sink that fails
    // (a full disk) loses the event and says so in the log; the game goes on.
    static void LogEvent(std::string_view event, const std::vector<AnalyticsField>& fields = {});

    // Replaces the sink (tests, another service); null goes back to the default on next use.
    static void SetSink(std::unique_ptr<AnalyticsSink> sink);
};

}  // namespace engine
