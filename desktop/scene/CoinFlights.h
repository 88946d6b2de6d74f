#pragma once
// Coins the player collects, shown flying to the HUD's coin counter. The game flies each coin in
// the world to the character and credits it on arrival; on screen the coin leaves the world where
// it was when its flight began and arcs to the counter instead, along the game's own progress, so
// it reaches the counter in the frame the balance rises (the counter shows the "+N"). The flight
// is presentation only: the game's coins, timing and balance are untouched. Screen pixels, origin
// bottom left.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "desktop/scene/DrawList.h"
#include "engine/math/Vector2.h"

namespace desktop {

class CoinFlights {
public:
    // Call once per drawn frame with the coins flying to the character now, how a world point
    // shows on screen and where the counter is. A coin seen for the first time starts from its
    // place on screen now; coins no longer flying are forgotten.
    void Update(const std::vector<FlyingCoinMark>& coins,
                const std::function<engine::Vector2(engine::Vector3)>& toScreen, engine::Vector2 counter);

    struct Coin {
        engine::Vector2 at;
        float scale;  // grows a little on the way, shrinks into the counter
        float width;  // share of its face turned to the screen as it spins, 1 face on
    };
    const std::vector<Coin>& Coins() const { return coins_; }

private:
    std::unordered_map<uint64_t, engine::Vector2> starts_;
    std::vector<Coin> coins_;
};

}  // namespace desktop
