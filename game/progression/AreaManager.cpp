// The unlock pads, the guide and the section registry.
//
// What it guarantees: the restore opens pads in config order, never in scene-list order, and
// never twice; a config entry without its pad (or a pad past the config's length) is logged and
// skipped instead of stopping the start. The guide only moves forward and past its last target
// sets nothing.
// What it guarantees: the queries are linear scans of one section's list that never change an
// item; list-returning queries build a fresh list per call; items removed from the scene are
// skipped. Ties go to the earlier list entry. What it assumes: the scene fills the lists.
#include "game/progression/AreaManager.h"

#include <algorithm>
#include <limits>

#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/CashDeskItem.h"
#include "game/characters/Npc_Employee.h"
#include "game/config/ConfigError.h"
#include "game/config/ConfigManager.h"
#include "game/config/LocalizationManager.h"
#include "game/data/UserDataManager.h"
#include "game/progression/EmployItem.h"
#include "game/progression/GuideArea.h"
#include "game/progression/UnlockArea.h"
#include "game/ui/UIManager.h"
#include "game/world/CropItem.h"
#include "game/world/FruitItem.h"
#include "game/world/GoldSpawner.h"
#include "game/world/GrassItem.h"
#include "game/world/ProductItem.h"
#include "game/world/ProductionItem.h"
#include "game/world/ShelvesItem.h"

// Builds the lookup from area id to pad, loads the unlock order, then restores the saved state;
// the restore needs both of the others. The lookup is cleared first so that a repeated call keeps
// no old pads. If two pads share an id, the later one in the list replaces the earlier.
void AreaManager::InitData() {
    Dic_UnlockAreas.clear();
    for (const auto& pad : List_UnlockAreas)
        if (pad) Dic_UnlockAreas[pad->int_areaId] = pad;
    try {
        confUnlockData = ConfigManager::Instance().LoadConfigData<ConfUnlockData>(1);
    } catch (const ConfigError& error) {
        // Without the order no pad can be restored or presented; the rest of the start goes on.
        confUnlockData = {};
        // A scene without pads does not need the order, so a failed load is logged only when there
        // are pads to restore.
        if (!List_UnlockAreas.empty()) engine::Log::Error(std::string("AreaManager: ") + error.what());
    }
    UnlockUserData();
}

// Opens the pads named by the first n config entries and locks the others. With three pads,
// UnlockAreas 5, 3, 8 and n = 2, pads 5 and 3 are unlocked and pad 8 is locked. Then it presents
// the guide target at the saved index g.
void AreaManager::UnlockUserData() {
    const int32_t n = UserDataManager::Instance().GetUnlockedCount();
    const int32_t g = UserDataManager::Instance().GetGuideIndex();
    // The number of pads sets the number of steps, while i indexes the config order; config
    // entries past the pad count are not visited.
    for (size_t i = 0; i < List_UnlockAreas.size(); ++i) {
        if (i >= confUnlockData.UnlockAreas.size()) {
            engine::Log::Error("AreaManager: config row 1 lists " + std::to_string(confUnlockData.UnlockAreas.size()) +
                               " areas for " + std::to_string(List_UnlockAreas.size()) + " pads");
            break;
        }
        const int32_t id = confUnlockData.UnlockAreas[i];
        const auto found = Dic_UnlockAreas.find(id);
        UnlockArea* pad = found == Dic_UnlockAreas.end() ? nullptr : found->second.get();
        if (!pad) {
            engine::Log::Error("AreaManager: no unlock pad has area id " + std::to_string(id));
            continue;
        }
        if (static_cast<int32_t>(i) < n) pad->Unlock(false);
        else pad->Lock();
    }
    // The index is checked for being negative before the cast, since a negative value would turn
    // into a huge size_t. A target without a matching text shows no guide text but is still
    // presented below.
    if (g >= 0 && static_cast<size_t>(g) < List_GuideTrans.size() && static_cast<size_t>(g) < List_GuideText.size())
        UIManager::Instance().ShowGuideUI(
            LocalizationManager::Instance().GetLocalizedText(List_GuideText[static_cast<size_t>(g)]));
    // Every target is visited, not just the current one, so that the marks of the others are
    // switched off as well. With g past the end no target is current and all are switched off.
    for (size_t i = 0; i < List_GuideTrans.size(); ++i) {
        engine::GameObject* target = List_GuideTrans[i].get();
        if (!target) continue;
        const bool current = g >= 0 && i == static_cast<size_t>(g);
        if (auto* area = target->GetComponent<GuideArea>()) area->SetUnlock(current);
        if (auto* pad = target->GetComponent<UnlockArea>()) {
            pad->SetGuideStatu(current);
            if (current) pad->SetCurrUnlock();
        }
        if (current) SetGuideTargets(*target);
    }
}

// Raises only the saved count; no pad changes its state here. The new count takes effect on pads
// at the next UnlockUserData.
void AreaManager::AddUnlockArea() { UserDataManager::Instance().AddUnlockedCount(); }

// Presents the target at the saved guide index. It neither advances the index nor switches off the
// previous target, so the index must already have been moved on when this is called.
void AreaManager::RefreshGuideIndex() {
    const int32_t g = UserDataManager::Instance().GetGuideIndex();
    if (g < 0 || static_cast<size_t>(g) >= List_GuideTrans.size()) return;  // the guide is over
    const auto index = static_cast<size_t>(g);
    if (index < List_GuideText.size())
        UIManager::Instance().ShowGuideUI(LocalizationManager::Instance().GetLocalizedText(List_GuideText[index]));
    engine::GameObject* target = List_GuideTrans[index].get();
    if (!target) return;
    if (auto* area = target->GetComponent<GuideArea>()) area->SetUnlock(true);
    if (auto* pad = target->GetComponent<UnlockArea>()) {
        pad->SetGuideStatu(true);
        pad->SetCurrUnlock();
    }
    SetGuideTargets(*target);
}

// Separate tests rather than an else chain, so each goal kind found on the target is told, not
// just the first.
void AreaManager::SetGuideTargets(engine::GameObject& target) {
    // The order matters where a target carries several goal kinds (a pile on a shelf).
    if (auto* item = target.GetComponent<CropItem>()) item->SetGuideTarget();
    if (auto* item = target.GetComponent<ProductionItem>()) item->SetGuideTarget();
    if (auto* item = target.GetComponent<ShelvesItem>()) item->SetGuideTarget();
    if (auto* item = target.GetComponent<EmployItem>()) item->SetGuideTarget();
    if (auto* item = target.GetComponent<GoldSpawner>()) item->SetGuideTarget();
    if (auto* item = target.GetComponent<CashDeskItem>()) item->SetGuideTarget();
    if (auto* item = target.GetComponent<GrassItem>()) item->SetGuideTarget();
}

// Sections 2 and 3 have their own lists; every other index, 0 and negatives included, gives the
// first section. The reference is to the manager's own list, so no copy is made.
const std::vector<engine::Ref<CropItem>>& AreaManager::Crops(int index) const {
    if (index == 3) return List_CropItemThree;
    if (index == 2) return List_CropItemTwo;
    return List_CropItem;
}

const std::vector<engine::Ref<ProductionItem>>& AreaManager::Productions(int index) const {
    if (index == 3) return List_ProductionItemThree;
    if (index == 2) return List_ProductionItemTwo;
    return List_ProductionItem;
}

const std::vector<engine::Ref<ShelvesItem>>& AreaManager::Shelves(int index) const {
    if (index == 3) return List_ShelvesItemThree;
    if (index == 2) return List_ShelvesItemTwo;
    return List_ShelvesItem;
}

std::vector<engine::Ref<CropItem>> AreaManager::GetPlantFinishCrop(int index) const {
    std::vector<engine::Ref<CropItem>> ripe;
    GetPlantFinishCrop(index, ripe);
    return ripe;
}

// Brings the caller's list up to date, rewriting it only when the ripe crops differ from what it
// holds. If it holds A, C and the ripe crops are still A, C, same reaches 2 and nothing is
// written. If B between them has ripened, B meets C at position 1 and the list is rebuilt.
void AreaManager::GetPlantFinishCrop(int index, std::vector<engine::Ref<CropItem>>& ripe) const {
    // Mostly the answer is the one of the frame before: then the list stays as it is.
    size_t same = 0;
    bool changed = false;
    for (const auto& crop : Crops(index)) {
        if (!crop || !crop->GetIsPlantFinish()) continue;
        if (same < ripe.size() && ripe[same].get() == crop.get()) {
            ++same;
            continue;
        }
        changed = true;
        break;
    }
    // The size test catches crops that dropped off the end: with A, C held and only A ripe, no
    // mismatch is seen, but same is 1 and the size is 2.
    if (!changed && same == ripe.size()) return;
    ripe.clear();
    for (const auto& crop : Crops(index))
        if (crop && crop->GetIsPlantFinish()) ripe.push_back(crop);
}

// Takes the first finished machine in list order, whatever its distance; null when none is
// finished.
ProductionItem* AreaManager::GetProductFinishFac(int index) const {
    for (const auto& machine : Productions(index))
        if (machine && machine->GetIsProductFinish()) return machine.get();
    return nullptr;
}

// Considers every machine of the section, whether unlocked or not. The result stays in
// nearestProductionItem, which GetNearestFeedingMachine also overwrites; null when the section has
// no machine.
ProductionItem* AreaManager::GetNearestProductionItem(const Npc_Employee& worker, int sectionIndex) {
    nearestProductionItem = nullptr;
    float best = std::numeric_limits<float>::max();
    const engine::Vector3 from = worker.transform().position();
    for (const auto& machine : Productions(sectionIndex)) {
        if (!machine) continue;
        const float d = engine::Vector3::Distance(machine->transform().position(), from);
        if (d >= best) continue;
        best = d;
        nearestProductionItem = machine;
    }
    return nearestProductionItem.get();
}

// The last fruit in the worker's list decides which machine is wanted: only unlocked machines with
// the same ProductionItemID compete on distance. The stored result is reset before the early
// returns, so a worker with no fruit leaves null there and not an older machine.
ProductionItem* AreaManager::GetNearestFeedingMachine(const Npc_Employee& worker, int sectionIndex) {
    nearestProductionItem = nullptr;
    if (worker.List_FruitItem.empty()) return nullptr;
    const FruitItem* top = worker.List_FruitItem.back().get();
    if (!top) return nullptr;
    float best = std::numeric_limits<float>::max();
    const engine::Vector3 from = worker.transform().position();
    for (const auto& machine : Productions(sectionIndex)) {
        if (!machine || !machine->bIsUnlock || machine->ProductionItemID != top->ProductionItemID) continue;
        const float d = engine::Vector3::Distance(machine->transform().position(), from);
        if (d >= best) continue;
        best = d;
        nearestProductionItem = machine;
    }
    return nearestProductionItem.get();
}

// Works like GetNearestFeedingMachine, with the last carried product as the key. Neither the
// shelf's unlock state nor its free places are tested here.
ShelvesItem* AreaManager::GetNearestShelvesItem(const Npc_Employee& worker, int sectionIndex) {
    nearestShelvesItem = nullptr;
    if (worker.List_ProductItem.empty()) return nullptr;
    const ProductItem* top = worker.List_ProductItem.back().get();
    if (!top) return nullptr;
    const int32_t p = top->productID;
    float best = std::numeric_limits<float>::max();
    const engine::Vector3 from = worker.transform().position();
    for (const auto& shelf : Shelves(sectionIndex)) {
        if (!shelf) continue;
        const float d = engine::Vector3::Distance(shelf->transform().position(), from);
        // The product test must come before best is updated, or a nearer shelf for another product
        // would shut out the right one.
        if (d >= best || shelf->ProductID != p) continue;
        best = d;
        nearestShelvesItem = shelf;
    }
    return nearestShelvesItem.get();
}

std::vector<engine::Ref<CropItem>> AreaManager::GetLessProductShelves(
    const std::vector<engine::Ref<CropItem>>& cropItems, int sectionIndex) const {
    std::vector<engine::Ref<CropItem>> best;
    GetLessProductShelves(cropItems, sectionIndex, best);
    return best;
}

// Picks the crops whose product goes to the unlocked shelf with the most free places. With 2 free
// places on the shelf for crop ID 1 and 5 on the one for ID 2, only crops with ID 2 are returned.
// The output is cleared first, so best must not be the same list as cropItems.
void AreaManager::GetLessProductShelves(const std::vector<engine::Ref<CropItem>>& cropItems, int sectionIndex,
                                        std::vector<engine::Ref<CropItem>>& best) const {
    struct Pair {
        const ShelvesItem* shelf;
        // Points into cropItems, which therefore must stay unchanged until the chosen crops are
        // copied out.
        const engine::Ref<CropItem>* crop;
        int32_t unused;
    };
    best.clear();
    std::vector<Pair> pairs;
    for (const auto& shelf : Shelves(sectionIndex)) {
        if (!shelf || !shelf->GetIsUnlocked()) continue;
        const int32_t unused = shelf->GetUnusedPosCount();
        for (const auto& crop : cropItems)
            if (crop && crop->ID == shelf->ProductID) pairs.push_back({shelf.get(), &crop, unused});
    }
    // max_element returns the end iterator for an empty range, which must not be dereferenced, so
    // this return has to come first.
    if (pairs.empty()) return;
    const int32_t m = std::max_element(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
                          return a.unused < b.unused;
                      })->unused;
    // All pairs that share the maximum are kept, in shelf order and then crop order. A crop
    // matching two such shelves is listed twice, and when every shelf is full the maximum is 0 and
    // all matching crops are returned.
    for (const Pair& pair : pairs)
        if (pair.unused == m) best.push_back(*pair.crop);
}
