#pragma once
// Paying into a pad (an unlock pad or a cashier hire pad): the player's character streams coins at
// it, 10 each. A pad asks only for what is still missing once the coins already in the air are
// counted, so a payment can never pass the price.
#include <cstdint>
#include <functional>

#include "engine/math/Vector3.h"

class PlayerController;

// Streams coins worth `missing` (price − landed − in flight) towards `target`; nothing when less
// than one coin is missing. With an empty balance it plays the lack sound and shows the
// coins-missing notice instead. `onLaunch` runs as each coin leaves, `onLand` as each lands.
void StreamCoinsToPad(PlayerController& character, int32_t missing, engine::Vector3 target,
                      std::function<void()> onLand, std::function<void()> onLaunch);
