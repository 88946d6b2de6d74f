// Feeding trough.
//
// What it guarantees: any contact by a "Player"-tagged character completes a pending guide step,
// whatever it carries. Grass is taken only from a character that is not full and carries exactly
// one harvest unit, of crop 11 (grass), and only while the trough is empty: no grass lies in it,
// is being eaten, or is on its way in. The grass unit stays in the trough until the cow has
// eaten it; then RemoveCurrGrass destroys it.
// What it assumes: the cow (CattleItem) is on the trough's parent node.
#include "game/world/GrassItem.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "game/characters/PlayerController.h"
#include "game/characters/RoleManager.h"
#include "game/core/DebugTool.h"
#include "game/data/UserDataManager.h"
#include "game/progression/AreaManager.h"
#include "game/world/CattleItem.h"
#include "game/world/FruitItem.h"

namespace {
constexpr int32_t kGrassCropID = 11;
constexpr float kFeedPause = 0.5f;
}  // namespace

void GrassItem::RemoveCurrGrass() {
    bHaveGrass = false;
    if (FruitItem* grass = currGrass.get()) gameObject().world().Destroy(grass->gameObject());
    currGrass = nullptr;
}

void GrassItem::SetGuideTarget() {
    bIsGuide = true;
    if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(true);
    RoleManager::Instance().SetPlayerMoveTarget(&transform());
}

void GrassItem::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("Player")) return;
    PlayerController* player = object.GetComponent<PlayerController>();
    if (!player) return;
    if (bIsGuide) {
        // Cleared before the guide moves on, so a next step that names this trough again stays set.
        bIsGuide = false;
        UserDataManager::Instance().AddGuideIndex();
        if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(false);
        AreaManager::Instance().RefreshGuideIndex();
    }
    const bool full = player->GetMaxFruit();
    DebugTool::Log(DebugType::Plant, std::string("player.GrassItem") + (full ? "True" : "False"));
    // Grass still flying in counts as occupying the trough: a second unit would never be eaten.
    if (full || bHaveGrass || currGrass) return;
    StartRoutine(SendGrass(player));
}

engine::Routine GrassItem::SendGrass(engine::Ref<PlayerController> player) {
    PlayerController* carrier = player.get();
    engine::Transform* grassPos = Tranf_GrassPos.get();
    if (!carrier || !grassPos || carrier->List_FruitItem.size() != 1) co_return;
    FruitItem* grass = carrier->List_FruitItem.front().get();
    if (!grass || grass->fruitID != kGrassCropID) co_return;
    currGrass = grass;
    grass->transform().SetParent(grassPos, true);
    engine::Ref<GrassItem> self(this);
    carrier->SendFruitToGrass(grassPos->position(), [self] {
        GrassItem* trough = self.get();
        if (!trough) return;
        trough->bHaveGrass = true;
        engine::Transform* cowNode = trough->transform().parent();
        if (CattleItem* cow = cowNode ? cowNode->gameObject().GetComponent<CattleItem>() : nullptr)
            cow->StartEat(*trough);
    });
    co_await engine::WaitForSeconds{kFeedPause};
}
