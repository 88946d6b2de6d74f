/*
 * Fills a crop row from its config record and reports a press through the callback given to Init,
 * passing the row itself. The row starts unselected, and pressing it changes no highlight here:
 * that is left to the callback.
 */
#include "game/ui/CropCreateItem.h"

#include <cstdio>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void CropCreateItem::Init(const ConfCropData& confCropData, std::function<void(CropCreateItem&)> selectAction) {
    currConfCropData = confCropData;
    if (engine::Image* picture = Img_Crop.get()) {
        // IDs count from 1 and sprites from 0, so ID 1 takes Sp_Crop[0]; an ID outside the list
        // keeps the current picture.
        const int32_t index = currConfCropData.ID - 1;
        if (index >= 0 && index < static_cast<int32_t>(Sp_Crop.size()))
            picture->sprite = Sp_Crop[static_cast<size_t>(index)];
    }
    if (engine::Text* label = Text_CostTime.get()) label->text = ConvertSecondsToTimeString(currConfCropData.CostTime);
    if (engine::Text* label = Text_CostMoney.get()) label->text = std::to_string(currConfCropData.CostCoin);
    SetSelectStatu(false);
    Ac_Select = std::move(selectAction);
    if (engine::Button* button = Btn_Select.get()) {
        if (selectHandle_) button->onClick.RemoveListener(selectHandle_);
        selectHandle_ = button->onClick.AddListener(
            [this] {
                if (Ac_Select) Ac_Select(*this);
            },
            *this);
    }
}

void CropCreateItem::SetSelectStatu(bool statu) {
    if (engine::Image* highlight = Img_Select.get()) highlight->gameObject().SetActive(statu);
}

std::string CropCreateItem::ConvertSecondsToTimeString(int32_t totalSeconds) {
    char buffer[32];
    // 125 seconds gives 02:05 and 6000 gives 100:00.
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", totalSeconds / 60, totalSeconds % 60);
    return buffer;
}
