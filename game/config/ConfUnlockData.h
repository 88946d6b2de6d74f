#pragma once
// Config row: the unlock sequence; only row 1 is used.
#include <cstdint>
#include <string_view>
#include <vector>

struct ConfUnlockData {
    static constexpr std::string_view TypeName = "ConfUnlockData";

    int32_t ID = 0;                    // 1
    std::vector<int32_t> UnlockAreas;  // area IDs of the unlock pads in unlock order

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("UnlockAreas", UnlockAreas);
    }

    bool operator==(const ConfUnlockData&) const = default;
};
