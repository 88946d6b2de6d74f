#pragma once
// A crop plot: a fixed set of growing spots, one harvest unit per spot once unlocked. A character
// tagged "Player" that enters it receives the ripe units into its free carry slots, and each
// handed spot regrows at once. An unlimited plot instead hands one fresh unit to an empty-handed
// character per entry. The animal pens derive from it.
#include <cstdint>
#include <vector>

#include "engine/content/Prefab.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/config/ConfCropData.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class FruitItem;
class PlayerController;

class CropItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> guideArrow;
    int32_t ID = 0;
    // Unit templates by crop: the template for crop row n is entry n - 1.
    std::vector<engine::Prefab> List_FruitItems;
    std::vector<engine::Ref<engine::Transform>> List_FruitPoss;
    // The live units: entry i stands on spot i (empty entries in the pens).
    std::vector<engine::Ref<FruitItem>> List_FruitItemPrefabs;
    std::vector<engine::Ref<engine::Transform>> List_MovePos;
    bool bIsAutoCreate = true;
    bool bUnlimit = false;
    ConfCropData currPlantCropData;
    // The entries handed over by the last hand-over.
    std::vector<int32_t> getIndexs;
    bool bIsGuide = false;

    template <class V>
    void Fields(V& v) {
        v("guideArrow", guideArrow);
        v("ID", ID);
        v("List_FruitItems", List_FruitItems);
        v("List_FruitPoss", List_FruitPoss);
        v("List_MovePos", List_MovePos);
        v("bIsAutoCreate", bIsAutoCreate);
        v("bUnlimit", bUnlimit);
        v("List_FruitItemPrefabs", List_FruitItemPrefabs);
        v("getIndexs", getIndexs);
        v("bIsGuide", bIsGuide);
    }

    // The plot's area has opened (fresh or restored): plant it.
    void Unlock();
    // Loads crop row ID and starts planting it.
    virtual void Plant();
    // Grows this row; a normal plot fills its spots 0.75 s from now.
    void StartPlanting(const ConfCropData& confCropData);
    // Something can be harvested now: always for an unlimited plot, else a ripe unit that is not
    // flying.
    virtual bool GetIsPlantFinish() const;
    // Sends ripe units, lowest spot first, to the character's free carry slots.
    virtual void CropToPlayer(PlayerController& player);
    // Sends one fresh full-size unit to the character's first free slot.
    void UnlimitToPlayer(PlayerController& player);
    // Makes the plot the current guide goal.
    void SetGuideTarget();

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // Copies the template of crop row cropID onto spot `spot` at local zero, at scale 0 (growing)
    // or 1, and initialises it with `row`. Null (with a log line) when content is missing.
    FruitItem* CreateFruit(size_t spot, int32_t cropID, const ConfCropData& row, bool fullSize);
    // Flies `unit` to `slot` and puts it on the character's stack when it lands.
    static void SendToSlot(FruitItem& unit, engine::Transform& slot, PlayerController& player);
    // Clears the completed guide step when the plot is the current goal.
    void CompleteGuide();
    // Loads a crop row; false (with a log line) when content lacks it.
    bool LoadCropRow(int32_t cropID, ConfCropData& row) const;

private:
    engine::Routine DelayChangePlantToStart();
    void ChangePlantToStart();
};
