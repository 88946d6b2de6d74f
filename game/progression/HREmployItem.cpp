// Staff office pad: the employee panel is open exactly while the player's own character stands on
// it (workers walking over it leave the panel alone).
#include "game/progression/HREmployItem.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/characters/PlayerController.h"
#include "game/core/DebugTool.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIManager.h"

namespace {
bool IsPlayersCharacter(engine::GameObject& object) {
    if (!object.CompareTag("Player")) return false;
    PlayerController* character = object.GetComponent<PlayerController>();
    return character && character->isPlayer;
}
}  // namespace

void HREmployItem::Init() {
    gameObject().SetActive(true);
    CurrLevel = UserDataManager::Instance().GetEmployee(EmployItemId - 1);
}

void HREmployItem::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    DebugTool::Log(DebugType::UnlockArea, "HREmployItem enter: " + object.name());
    if (IsPlayersCharacter(object)) UIManager::Instance().ShowEmployUI();
}

void HREmployItem::OnTriggerExit(engine::Collider& other) {
    if (IsPlayersCharacter(other.gameObject())) UIManager::Instance().HideEmployUI();
}
