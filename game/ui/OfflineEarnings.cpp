#include "game/ui/OfflineEarnings.h"

#include <cmath>

namespace OfflineEarnings {

int32_t HoursAway(int64_t now, int64_t lastSeen) {
    if (lastSeen > now) return -1;
    // Beyond two days the answer is the cap anyway; this also keeps now − lastSeen from
    // overflowing for a corrupt, hugely negative stored time.
    constexpr int64_t Plenty = int64_t{2} * MaxHours * 3600;
    if (now - Plenty > lastSeen) return MaxHours;
    const float seconds = static_cast<float>(now - lastSeen);
    const float hours = std::floor(seconds / 3600.0f);
    return hours >= MaxHours ? MaxHours : static_cast<int32_t>(hours);
}

int32_t Amount(int64_t now, int64_t lastSeen, int32_t unlockedAreas) {
    const int32_t hours = HoursAway(now, lastSeen);
    if (hours < 1 || unlockedAreas <= 0) return 0;
    const int32_t blocks = (unlockedAreas + 9) / 10;
    return hours * blocks * 10;
}

}  // namespace OfflineEarnings
