#pragma once
// What the farm earned while the player was away: 10 coins per started block of ten unlocked
// areas for every whole hour away, 24 hours at most. Times are seconds of TimeTool's stored-time
// convention. A last-seen time in the future (the clock was turned back) earns nothing, and so
// does less than an hour away.
#include <cstdint>

namespace OfflineEarnings {

constexpr int32_t MaxHours = 24;

// Whole hours from lastSeen to now, computed in single precision as the game always has;
// negative when lastSeen lies in the future. Clamped to [-1, MaxHours] so that no stored value,
// however wrong, overflows.
int32_t HoursAway(int64_t now, int64_t lastSeen);
// The coins to offer; 0 means no offer.
int32_t Amount(int64_t now, int64_t lastSeen, int32_t unlockedAreas);

}  // namespace OfflineEarnings
