// Guide goal without a facility: the step itself completes through the coin pile on the object.
#include "game/progression/GuideArea.h"

#include "engine/physics/Collider.h"
#include "game/characters/PlayerController.h"
#include "game/characters/RoleManager.h"
#include "game/core/DebugTool.h"
#include "game/world/GoldSpawner.h"

namespace {
constexpr int32_t kGuideCoins = 100;

// Switches every trigger collider on the object, including those other components there rely on;
// solid colliders keep their state.
void SetTriggers(engine::GameObject& object, bool enabled) {
    for (engine::Collider* collider : object.GetComponents<engine::Collider>())
        if (collider->isTrigger()) collider->SetEnabled(enabled);
}
}  // namespace

void GuideArea::SetUnlock(bool statu) {
    SetTriggers(gameObject(), statu);
    if (statu) RoleManager::Instance().SetPlayerMoveTarget(&transform());
    if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(statu);
    if (!statu) return;
    // Each call with true asks for another 100 coins, so call it once per step. Without a
    // GoldSpawner on this object no coins appear.
    if (GoldSpawner* pile = GetComponent<GoldSpawner>()) pile->SpawnGold(kGuideCoins);
}

void GuideArea::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    DebugTool::Log(DebugType::UnlockArea, "GuideArea enter: " + object.name());
    if (!object.CompareTag("Player") || !object.GetComponent<PlayerController>()) return;
    if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(false);
    // Makes the goal one-shot: no further entry arrives until SetUnlock(true) turns the triggers
    // on again. The guide index is not touched here.
    SetTriggers(gameObject(), false);
}
