#pragma once
// One row of the crop panel: a crop's picture, its price in coins and its growing time.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/config/ConfCropData.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class CropCreateItem : public engine::Component {
public:
    engine::Ref<engine::Text> Text_CostMoney;
    engine::Ref<engine::Text> Text_CostTime;
    engine::Ref<engine::Image> Img_Crop;
    engine::Ref<engine::Image> Img_Select;
    engine::Ref<engine::Button> Btn_Select;
    std::vector<std::string> Sp_Crop;
    ConfCropData currConfCropData;
    std::function<void(CropCreateItem&)> Ac_Select;

    template <class V>
    void Fields(V& v) {
        v("Text_CostMoney", Text_CostMoney);
        v("Text_CostTime", Text_CostTime);
        v("Img_Crop", Img_Crop);
        v("Img_Select", Img_Select);
        v("Btn_Select", Btn_Select);
        v("Sp_Crop", Sp_Crop);
    }

    void Init(const ConfCropData& confCropData, std::function<void(CropCreateItem&)> selectAction);
    void SetSelectStatu(bool statu);
    // "mm:ss" with at least two digits each; minutes past 99 keep all their digits.
    static std::string ConvertSecondsToTimeString(int32_t totalSeconds);

private:
    int selectHandle_ = 0;
};
