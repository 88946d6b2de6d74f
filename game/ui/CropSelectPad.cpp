/*
 * Turns trigger contacts of the player's own character into opening and closing the crop panel,
 * ignoring everyone else.
 */
#include "game/ui/CropSelectPad.h"

#include <any>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/characters/PlayerController.h"
#include "game/ui/UIManager.h"
#include "game/world/CropItem.h"

namespace {
bool IsOwnCharacter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("Player")) return false;
    const PlayerController* player = object.GetComponent<PlayerController>();
    return player && player->isPlayer;
}
}  // namespace

void CropSelectPad::OnTriggerEnter(engine::Collider& other) {
    CropItem* plot = crop.get();
    if (!plot || !IsOwnCharacter(other)) return;
    // The any holds exactly a CropItem*, so the receiver must cast to that pointer type; a cast to
    // const CropItem* would fail.
    UIManager::Instance().ShowCropUI(std::any(plot));
}

void CropSelectPad::OnTriggerExit(engine::Collider& other) {
    if (IsOwnCharacter(other)) UIManager::Instance().HideCropUI();
}
