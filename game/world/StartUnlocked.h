#pragma once
// Opens world items when the scene starts, as if their areas had been unlocked: for scenes
// without unlock pads (small test farms, demos). The game scene opens its items through its pads.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class CropItem;
class ProductionItem;
class ShelvesItem;

class StartUnlocked : public engine::Component {
public:
    std::vector<engine::Ref<CropItem>> List_Crops;
    std::vector<engine::Ref<ProductionItem>> List_Productions;
    std::vector<engine::Ref<ShelvesItem>> List_Shelves;

    template <class V>
    void Fields(V& v) {
        v("List_Crops", List_Crops);
        v("List_Productions", List_Productions);
        v("List_Shelves", List_Shelves);
    }

    void OnStart() override;
};
