#include "game/ui/EmployAnalytics.h"

#include <string>

#include "engine/analytics/Analytics.h"

namespace EmployAnalytics {

void LogEmploy(int32_t rowID, int32_t level) {
    engine::Analytics::LogEvent("Employ", {{std::to_string(rowID), int64_t{level}}});
}

}  // namespace EmployAnalytics
