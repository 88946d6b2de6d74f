#pragma once
// Holds the unlock pads, the guide and the per-section registry of world items.
//
// The pads: every unlock pad of the world, opened in the order of config row 1 of
// ConfUnlockData; at start the first (unlocked-area count) of that order are restored as open and
// the rest locked.
// The guide: the ordered targets in the world with their hint keys, selected by the saved guide
// index. Moving the guide on sets up the step that the index now names.
// The registry: one list of crop plots, machines and shelves for each of the farm's three
// sections, filled in the scene whether or not the items are open yet. Workers ask it which job
// to do next; the queries only read the items. Section 3 selects the "Three" lists, 2 the "Two"
// lists, any other number the first ones.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "game/config/ConfUnlockData.h"
#include "game/core/MonoSingleton.h"
#include "game/world/CropItem.h"
#include "game/world/ProductionItem.h"
#include "game/world/ShelvesItem.h"

namespace engine {
class GameObject;
}
class Npc_Employee;
class UnlockArea;

class AreaManager : public MonoSingleton<AreaManager> {
public:
    std::vector<engine::Ref<UnlockArea>> List_UnlockAreas;  // every unlock pad of the world
    // Entry i is the target of guide index i.
    std::vector<engine::Ref<engine::GameObject>> List_GuideTrans;
    // Localization keys of the hints, parallel to List_GuideTrans; may be shorter.
    std::vector<std::string> List_GuideText;

    std::vector<engine::Ref<CropItem>> List_CropItem;
    std::vector<engine::Ref<CropItem>> List_CropItemTwo;
    std::vector<engine::Ref<CropItem>> List_CropItemThree;
    std::vector<engine::Ref<ProductionItem>> List_ProductionItem;
    std::vector<engine::Ref<ProductionItem>> List_ProductionItemTwo;
    std::vector<engine::Ref<ProductionItem>> List_ProductionItemThree;
    std::vector<engine::Ref<ShelvesItem>> List_ShelvesItem;
    std::vector<engine::Ref<ShelvesItem>> List_ShelvesItemTwo;
    std::vector<engine::Ref<ShelvesItem>> List_ShelvesItemThree;
    // The last answers of the nearest-item queries.
    engine::Ref<ProductionItem> nearestProductionItem;
    engine::Ref<ShelvesItem> nearestShelvesItem;
    // Built at start: the pads by area id, and config row 1 (the order pads are paid in).
    std::map<int32_t, engine::Ref<UnlockArea>> Dic_UnlockAreas;
    ConfUnlockData confUnlockData;

    template <class V>
    void Fields(V& v) {
        MonoSingleton::Fields(v);
        v("List_UnlockAreas", List_UnlockAreas);
        v("List_GuideTrans", List_GuideTrans);
        v("List_GuideText", List_GuideText);
        v("List_CropItem", List_CropItem);
        v("List_CropItemTwo", List_CropItemTwo);
        v("List_CropItemThree", List_CropItemThree);
        v("List_ProductionItem", List_ProductionItem);
        v("List_ProductionItemTwo", List_ProductionItemTwo);
        v("List_ProductionItemThree", List_ProductionItemThree);
        v("List_ShelvesItem", List_ShelvesItem);
        v("List_ShelvesItemTwo", List_ShelvesItemTwo);
        v("List_ShelvesItemThree", List_ShelvesItemThree);
        v("nearestProductionItem", nearestProductionItem);
        v("nearestShelvesItem", nearestShelvesItem);
    }

    // Called once by the scene's bootstrap: indexes the pads, loads the unlock order and restores
    // the saved progress.
    void InitData();
    // Opens the paid pads in config order, locks the rest and sets up the current guide step
    // (every other guide target is switched off).
    void UnlockUserData();
    // One more pad paid.
    void AddUnlockArea();

    // Sets up the step the current guide index names (the caller has just advanced it): shows
    // its hint and makes its target the current goal. Past the last target nothing happens.
    void RefreshGuideIndex();

    // The ripe plots of the section, in list order (possibly empty).
    std::vector<engine::Ref<CropItem>> GetPlantFinishCrop(int index) const;
    // The same into `ripe` (emptied first), for callers that ask every frame.
    void GetPlantFinishCrop(int index, std::vector<engine::Ref<CropItem>>& ripe) const;
    // The first machine of the section holding a finished product, or null.
    ProductionItem* GetProductFinishFac(int index) const;
    // The section's machine nearest to the worker (the earlier one on a tie), or null.
    ProductionItem* GetNearestProductionItem(const Npc_Employee& worker, int sectionIndex);
    // The section's open machine nearest to the worker that takes its top harvest unit (the
    // earlier one on a tie), or null. A worker sent to any other machine would wait there for
    // ever with the same load.
    ProductionItem* GetNearestFeedingMachine(const Npc_Employee& worker, int sectionIndex);
    // The section's nearest shelf for the worker's top product, open or not; null without one or
    // when the worker carries no product.
    ShelvesItem* GetNearestShelvesItem(const Npc_Employee& worker, int sectionIndex);
    // Out of cropItems, the plots that feed the section's open shelves with the most free places,
    // once per such shelf, in shelf order. Empty when no open shelf takes their products.
    std::vector<engine::Ref<CropItem>> GetLessProductShelves(const std::vector<engine::Ref<CropItem>>& cropItems,
                                                             int sectionIndex) const;
    // The same into `best` (emptied first; not cropItems itself), for callers that ask every frame.
    void GetLessProductShelves(const std::vector<engine::Ref<CropItem>>& cropItems, int sectionIndex,
                               std::vector<engine::Ref<CropItem>>& best) const;

private:
    const std::vector<engine::Ref<CropItem>>& Crops(int index) const;
    const std::vector<engine::Ref<ProductionItem>>& Productions(int index) const;
    const std::vector<engine::Ref<ShelvesItem>>& Shelves(int index) const;
    // Tells every guide-goal component on the target that it is the current goal.
    static void SetGuideTargets(engine::GameObject& target);
};
