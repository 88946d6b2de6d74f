#include "game/progression/AreaManager.h"

#include "engine/scene/GameObject.h"
#include "game/config/LocalizationManager.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIManager.h"
#include "game/world/CropItem.h"
#include "game/world/GoldSpawner.h"
#include "game/world/GrassItem.h"
#include "game/world/ProductionItem.h"
#include "game/world/ShelvesItem.h"

void AreaManager::RefreshGuideIndex() {
    const int32_t g = UserDataManager::Instance().GetGuideIndex();
    if (g < 0 || static_cast<size_t>(g) >= List_GuideTrans.size()) return;  // the guide is over
    const auto index = static_cast<size_t>(g);
    if (index < List_GuideText.size())
        UIManager::Instance().ShowGuideUI(LocalizationManager::Instance().GetLocalizedText(List_GuideText[index]));
    if (engine::GameObject* target = List_GuideTrans[index].get()) SetGuideTargets(*target);
}

void AreaManager::SetGuideTargets(engine::GameObject& target) {
    // The order matters where a target carries several goal kinds (a pile on a shelf).
    if (auto* item = target.GetComponent<CropItem>()) item->SetGuideTarget();
    if (auto* item = target.GetComponent<ProductionItem>()) item->SetGuideTarget();
    if (auto* item = target.GetComponent<ShelvesItem>()) item->SetGuideTarget();
    if (auto* item = target.GetComponent<GoldSpawner>()) item->SetGuideTarget();
    if (auto* item = target.GetComponent<GrassItem>()) item->SetGuideTarget();
}
