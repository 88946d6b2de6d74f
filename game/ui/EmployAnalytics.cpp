#include "game/ui/EmployAnalytics.h"

#include <string>

#include "game/ads/AnalyticsEvents.h"
#include "game/core/DebugTool.h"

namespace EmployAnalytics {

void LogEmploy(int32_t rowID, int32_t level) {
    LogEmployEvent(rowID, level);
    // Also in the development log, so a purchase can be followed while playing.
    DebugTool::Log(DebugType::UI,
                   "analytics Employ {\"" + std::to_string(rowID) + "\": " + std::to_string(level) + "}");
}

}  // namespace EmployAnalytics
