#include "game/ui/EmployAnalytics.h"

#include <string>

#include "game/core/DebugTool.h"

namespace EmployAnalytics {

void LogEmploy(int32_t rowID, int32_t level) {
    // No analytics service is wired in yet; the event is kept in the development log so that it
    // can be followed until one is.
    DebugTool::Log(DebugType::UI, "analytics Employ {\"" + std::to_string(rowID) + "\": " + std::to_string(level) + "}");
}

}  // namespace EmployAnalytics
