#pragma once
// Lets the player choose what a crop plot grows: one row per crop, a confirm button that pays
// the price and starts planting. The chosen row survives from one opening to the next.
#include <any>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/ui/Panel_Base.h"

namespace engine {
class Button;
}
class CropCreateItem;
class CropItem;

class Panel_Crop : public Panel_Base {
public:
    std::vector<engine::Ref<CropCreateItem>> cropCreateItems;
    engine::Ref<engine::Button> Btn_Confrim;
    engine::Ref<CropCreateItem> selectCropCreateItem;
    engine::Ref<CropItem> selectCrop;

    template <class V>
    void Fields(V& v) {
        Panel_Base::Fields(v);
        v("cropCreateItems", cropCreateItems);
        v("Btn_Confrim", Btn_Confrim);
    }

    using Panel_Base::Init;
    // Opens the panel for the plot in data (a CropItem*); anything else leaves no plot to plant.
    void Init(const std::any& data) override;
    void Select(CropCreateItem& row);
    // Pays the chosen crop's price and plants it; nothing without the coins or without a plot.
    void Confirm();

private:
    int confirmHandle_ = 0;
};
