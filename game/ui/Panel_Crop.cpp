/*
 * Lets the player pick a crop and plant it on a given plot. Init stores the plot and gives each
 * row its config and a callback to Select; Select records the row and enables the confirm button;
 * Confirm charges the price and starts planting.
 */
#include "game/ui/Panel_Crop.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/config/ConfCropData.h"
#include "game/config/ConfigManager.h"
#include "game/data/UserDataManager.h"
#include "game/ui/CropCreateItem.h"
#include "game/ui/UIManager.h"
#include "game/world/CropItem.h"

void Panel_Crop::Init(const std::any& data) {
    Panel_Base::Init();
    // The pointer form of any_cast returns null on a type mismatch instead of throwing. The match
    // is exact, so the caller has to store a CropItem* and not, say, a const CropItem*.
    CropItem* const* plot = std::any_cast<CropItem*>(&data);
    selectCrop = plot ? *plot : nullptr;
    gameObject().SetActive(true);
    // A row chosen in an earlier opening still counts, so the button starts enabled in that case.
    if (engine::Button* button = Btn_Confrim.get()) button->interactable = static_cast<bool>(selectCropCreateItem);
    confirmHandle_ = Rehook(
        Btn_Confrim.get(), confirmHandle_, [this] { Confirm(); }, *this);
    // Config IDs start at 1 while rows start at 0, so row 0 loads crop 1 and the list order has to
    // follow the IDs.
    for (size_t i = 0; i < cropCreateItems.size(); ++i)
        if (CropCreateItem* row = cropCreateItems[i].get())
            row->Init(ConfigManager::Instance().LoadConfigData<ConfCropData>(static_cast<int32_t>(i) + 1),
                      [this](CropCreateItem& chosen) { Select(chosen); });
}

void Panel_Crop::Select(CropCreateItem& row) {
    AudioManager::Instance().PlayEffect("Effect_Button");
    selectCropCreateItem = &row;
    for (auto& each : cropCreateItems)
        if (CropCreateItem* item = each.get()) item->SetSelectStatu(item == &row);
    if (engine::Button* button = Btn_Confrim.get()) button->interactable = true;
}

void Panel_Crop::Confirm() {
    CropCreateItem* row = selectCropCreateItem.get();
    CropItem* plot = selectCrop.get();
    // Without a plot there is nothing to plant, so nothing is charged.
    if (!row || !plot) return;
    const ConfCropData crop = row->currConfCropData;
    auto& data = UserDataManager::Instance();
    // A balance equal to the price passes; a smaller one leaves the panel open and nothing
    // charged.
    if (data.GetCoin() < crop.CostCoin) return;
    AudioManager::Instance().PlayEffect("Effect_Buy");
    data.SubCoin(crop.CostCoin);
    UIManager::Instance().RefreshCoinText();
    plot->StartPlanting(crop);
    gameObject().SetActive(false);
}
