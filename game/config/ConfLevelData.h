#pragma once
// Config row: one kind of staff upgrade of the employee panel: 1 hire a worker, 2 carry capacity, 3 walking speed.
#include <cstdint>
#include <string_view>
#include <vector>

struct ConfLevelData {
    static constexpr std::string_view TypeName = "ConfLevelData";

    int32_t ID = 0;                    // 1 hire a worker, 2 carry capacity, 3 walking speed
    std::vector<int32_t> Value;        // effect at level i + 1: units carried (2), ten times the walking speed (3)
    std::vector<int32_t> CoinCost;     // coins for the next level, by current level
    std::vector<int32_t> DiamondCost;  // diamonds for the next level, by current level
    std::vector<int32_t> ADCount;      // rewarded adverts for the next level, by current level

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("Value", Value);
        v("CoinCost", CoinCost);
        v("DiamondCost", DiamondCost);
        v("ADCount", ADCount);
    }

    bool operator==(const ConfLevelData&) const = default;
};
