#pragma once
// One pay pad's part payment: the coins paid into it so far, kept until the pad completes.
#include <cstdint>

struct AreaCoinData {
    int32_t ID = 0;        // the pad's ID
    int32_t AreaType = 0;  // 0: area unlock pad (keyed by its area ID), 1: cashier hire pad (keyed by its pad ID)
    int32_t GetCoin = 0;   // coins paid in so far

    bool operator==(const AreaCoinData&) const = default;
};
