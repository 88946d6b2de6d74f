#pragma once
// Fills a running game with the busiest crowd it is built for, so drawing can be measured at full
// load: 200 customers walking the route, 20 workers, and 2000 coins lying on the ground around
// the farm's centre. Used by `play --crowd` and the frame benchmark.
namespace engine {
class World;
}

namespace desktop {

inline constexpr int kCrowdCustomers = 200;
inline constexpr int kCrowdWorkers = 20;
inline constexpr int kCrowdCoins = 2000;

// Does nothing and returns false while the game scene (its role manager and customer route) is
// not there yet; true once the crowd has been added.
bool AddCrowd(engine::World& world);

}  // namespace desktop
