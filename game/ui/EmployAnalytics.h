#pragma once
// The analytics event of an employee-panel purchase: "Employ" with one integer parameter named
// after the row (1, 2 or 3) whose value is the row's level as shown after the purchase.
#include <cstdint>

namespace EmployAnalytics {
void LogEmploy(int32_t rowID, int32_t level);
}
