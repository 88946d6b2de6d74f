#pragma once
// The language panel: one row per language, in the order of the language indices. A pick
// switches every label at once and is stored; the panel stays open. Closing it by its
// background returns to the settings panel.
#include <vector>

#include "engine/scene/Ref.h"
#include "game/ui/Panel_Base.h"

class Item_Language;
class Panel_Setting;

class Panel_Language : public Panel_Base {
public:
    std::vector<engine::Ref<Item_Language>> List_Items;
    engine::Ref<::Panel_Setting> Panel_Setting;

    template <class V>
    void Fields(V& v) {
        Panel_Base::Fields(v);
        v("List_Items", List_Items);
        v("Panel_Setting", Panel_Setting);
    }

    using Panel_Base::Init;
    void Init() override;
    // The background's close: back to the settings panel.
    void CloseToSetting();

private:
    void Picked(Item_Language& picked);
};
