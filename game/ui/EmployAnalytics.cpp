#include "game/ui/EmployAnalytics.h"

#include "game/ads/AnalyticsEvents.h"

namespace EmployAnalytics {

void LogEmploy(int32_t rowID, int32_t level) { LogEmployEvent(rowID, level); }

}  // namespace EmployAnalytics
