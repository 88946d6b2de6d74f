#pragma once
// Config row: one product and its sale price.
#include <cstdint>
#include <string_view>

struct ConfProductData {
    static constexpr std::string_view TypeName = "ConfProductData";

    int32_t ID = 0;     // product ID (the crop row it is made from)
    int32_t Price = 0;  // sale price in coins, paid out as Price / 10 coin pieces

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("Price", Price);
    }

    bool operator==(const ConfProductData&) const = default;
};
