/*
 * Passes each event, stamped with the current UTC time, to a single process-wide sink. The sink is
 * made on demand, and a flag beside it records whether it is the default one, which LogEvent may
 * replace when the data folder changes.
 */
#include "engine/analytics/Analytics.h"

#include <exception>

#include "engine/analytics/JsonLinesSink.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {

std::unique_ptr<AnalyticsSink>& CurrentSink() {
    static std::unique_ptr<AnalyticsSink> sink;
    return sink;
}

// The default sink follows the data folder, which a run may set after the first event.
bool& SinkIsDefault() {
    static bool isDefault = false;
    return isDefault;
}

}  // namespace

void Analytics::LogEvent(std::string_view event, const std::vector<AnalyticsField>& fields) {
    auto& sink = CurrentSink();
    try {
        const auto file = Application::PersistentDataPath() / "analytics.jsonl";
        // The flag guards the cast, since a sink given to SetSink may be of another type.
        if (SinkIsDefault() && static_cast<JsonLinesSink&>(*sink).file() != file) sink.reset();
        if (!sink) {
            sink = std::make_unique<JsonLinesSink>(file);
            SinkIsDefault() = true;
        }
        sink->Record(Clock::UtcNowMs(), event, fields);
    } catch (const std::exception& e) {
        Log::Error(std::string("[Analytics]: event ") + std::string(event) + " lost: " + e.what());
    }
}

void Analytics::SetSink(std::unique_ptr<AnalyticsSink> sink) {
    CurrentSink() = std::move(sink);
    // Needed for a null sink too: with the flag still set, LogEvent would dereference it to
    // compare paths.
    SinkIsDefault() = false;
}

}  // namespace engine
