#include "desktop/scene/CoinFlights.h"

#include <algorithm>

namespace desktop {

namespace {

constexpr float kArcHeight = 60;  // pixels the path bows up by at its middle

}  // namespace

void CoinFlights::Update(int64_t balance, float now, engine::Vector2 from, engine::Vector2 to) {
    flights_.erase(std::remove_if(flights_.begin(), flights_.end(),
                                  [&](const Flight& f) { return now - f.start > kFlightSeconds; }),
                   flights_.end());
    if (!seen_) {
        seen_ = true;
        balance_ = balance;
        return;
    }
    const int64_t rise = balance - balance_;
    balance_ = balance;
    if (rise <= 0) return;
    if (flights_.size() < kMostInFlight) flights_.push_back({now, from, to});
}

std::vector<CoinFlights::Coin> CoinFlights::Coins(float now) const {
    std::vector<Coin> coins;
    for (const Flight& f : flights_) {
        const float t = std::clamp((now - f.start) / kFlightSeconds, 0.0f, 1.0f);
        const float eased = 1 - (1 - t) * (1 - t);
        const engine::Vector2 straight = f.from + (f.to - f.from) * eased;
        coins.push_back(
            {{straight.x, straight.y + kArcHeight * 4 * t * (1 - t)}, 1.0f + 0.3f * t * (1 - t) * 4 - 0.4f * t * t});
    }
    return coins;
}

}  // namespace desktop
