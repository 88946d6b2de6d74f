#pragma once
// The store: five rows from the recharge table (rows 1 to 5).
#include <vector>

#include "engine/scene/Ref.h"
#include "game/ui/Panel_Base.h"

class Item_Recharge;

class Panel_Store : public Panel_Base {
public:
    static constexpr int32_t RowCount = 5;

    std::vector<engine::Ref<Item_Recharge>> List_Item_Recharge;

    template <class V>
    void Fields(V& v) {
        Panel_Base::Fields(v);
        v("List_Item_Recharge", List_Item_Recharge);
    }

    using Panel_Base::Init;
    void Init() override;
};
