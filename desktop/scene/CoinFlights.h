#pragma once
// Coins the player collects, shown arriving at the HUD: every rise of the coin balance sends a
// coin icon from the character's place on screen to the coin counter along a short arc (the
// counter itself shows the "+N"). Spending shows nothing. Screen pixels, origin bottom left;
// times in seconds of game time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"

namespace desktop {

class CoinFlights {
public:
    static constexpr float kFlightSeconds = 0.55f;
    static constexpr size_t kMostInFlight = 12;

    // Call once per frame with the balance now, where the character and the counter are.
    void Update(int64_t balance, float now, engine::Vector2 from, engine::Vector2 to);

    struct Coin {
        engine::Vector2 at;
        float scale;  // grows a little on the way, shrinks into the counter
    };
    std::vector<Coin> Coins(float now) const;

private:
    struct Flight {
        float start;
        engine::Vector2 from, to;
    };
    bool seen_ = false;
    int64_t balance_ = 0;
    std::vector<Flight> flights_;
};

}  // namespace desktop
