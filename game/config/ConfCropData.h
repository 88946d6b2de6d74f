#pragma once
// Config row: one crop that a plot can grow. ID - 1 also indexes the harvest-unit templates and the crop pictures.
#include <cstdint>
#include <string_view>

struct ConfCropData {
    static constexpr std::string_view TypeName = "ConfCropData";

    int32_t ID = 0;        // crop ID, from 1
    int32_t CostTime = 0;  // growth time of one unit, in seconds
    int32_t CostCoin = 0;  // coins paid to plant it from the crop panel

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("CostTime", CostTime);
        v("CostCoin", CostCoin);
    }

    bool operator==(const ConfCropData&) const = default;
};
