#pragma once
// Config row: one store item, rows 1 to 5 fill the store's slots.
#include <cstdint>
#include <string_view>

struct ConfRechargeData {
    static constexpr std::string_view TypeName = "ConfRechargeData";

    int32_t ID = 0;          // item ID, item 5 is disabled once adverts are removed
    int32_t Diamond = 0;     // diamonds granted
    int32_t Coin = 0;        // coins granted
    int32_t Money = 0;       // shop price shown to the player, not read by the game
    int32_t IsAD = 0;        // 1 = paid by watching a rewarded advert, counted against the daily limit
    int32_t IsRemoveAD = 0;  // 1 = getting it removes adverts

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("Diamond", Diamond);
        v("Coin", Coin);
        v("Money", Money);
        v("IsAD", IsAD);
        v("IsRemoveAD", IsRemoveAD);
    }

    bool operator==(const ConfRechargeData&) const = default;
};
