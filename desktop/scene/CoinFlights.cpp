/*
 * Moves collected coins along a quadratic Bézier curve from their first screen position to the
 * counter. The start points are kept by coin id in a map rebuilt on each call from the coins
 * passed in.
 */
#include "desktop/scene/CoinFlights.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

constexpr float kArcHeight = 60;  // pixels the path bows up by at its middle
constexpr float kTurns = 1.5f;    // spins on the way, landing face on
constexpr float kPi = 3.14159265f;

}  // namespace

void CoinFlights::Update(const std::vector<FlyingCoinMark>& coins,
                         const std::function<engine::Vector2(engine::Vector3)>& toScreen, engine::Vector2 counter) {
    std::unordered_map<uint64_t, engine::Vector2> starts;
    coins_.clear();
    for (const FlyingCoinMark& coin : coins) {
        auto known = starts_.find(coin.id);
        const engine::Vector2 from = known != starts_.end() ? known->second : toScreen(coin.position);
        starts.emplace(coin.id, from);
        const float t = std::clamp(coin.progress, 0.0f, 1.0f);
        // A curve of this kind reaches half its control point's height, so raising that point by
        // 120 pixels bows the path up by 60.
        const engine::Vector2 control = (from + counter) * 0.5f + engine::Vector2{0, kArcHeight * 2};
        const float u = 1 - t;
        const engine::Vector2 at = from * (u * u) + control * (2 * u * t) + counter * (t * t);
        const float width = 0.3f + 0.7f * std::fabs(std::cos(t * kTurns * 2 * kPi));
        // The scale below runs from 1 through 1 + 0.3 - 0.1 = 1.2 halfway to 0.6 at the counter.
        coins_.push_back({at, 1.0f + 1.2f * t * u - 0.4f * t * t, width});
    }
    starts_ = std::move(starts);
}

}  // namespace desktop
