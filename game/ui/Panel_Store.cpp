/*
 * Fills the recharge rows on each opening: list entry 0 gets config row 1 and entry 4 gets row 5,
 * while unset entries are skipped.
 */
#include "game/ui/Panel_Store.h"

#include "engine/scene/GameObject.h"
#include "game/config/ConfRechargeData.h"
#include "game/config/ConfigManager.h"
#include "game/ui/Item_Recharge.h"

void Panel_Store::Init() {
    Panel_Base::Init();
    gameObject().SetActive(true);
    for (int32_t i = 0; i < RowCount && i < static_cast<int32_t>(List_Item_Recharge.size()); ++i)
        if (Item_Recharge* row = List_Item_Recharge[static_cast<size_t>(i)].get())
            row->Init(ConfigManager::Instance().LoadConfigData<ConfRechargeData>(i + 1));
}
