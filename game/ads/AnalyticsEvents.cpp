/*
 * Sends a staff purchase as one event: row 2 at level 5 becomes "Employ" with field "2" holding 5.
 */
#include "game/ads/AnalyticsEvents.h"

#include <string>

#include "engine/analytics/Analytics.h"

void LogEmployEvent(int32_t rowId, int32_t level) {
    engine::Analytics::LogEvent("Employ", {{std::to_string(rowId), int64_t{level}}});
}
