// Coin pile.
//
// What it guarantees:
// - Spot i lies in layer i / 20, row (i mod 20) / 5 and column i mod 5; layers are yOffset apart,
//   rows zOffset along Z, columns xOffset along X, around centerPosition (added, not rotated).
// - A placing sequence walks the spots from 0 upward, takes only free ones (empty, or whose coin
//   flies away), pauses `delay` after every goldPerBatch coins and ends when its request is met
//   or the grid runs out. Sequences that interleave never put two coins on one spot, because a
//   spot is claimed in the same step in which it is found free.
// - Only the player's own character collects coins (each coin's own contact); any character
//   tagged "Player" completes a pending guide step on the pile.
// What it assumes: goldPrefab carries a MoveCoin. A missing template ends the sequence with an
// error line. Its data: the coin on each spot, the guide flag and the pending arrow sequence.
#include "game/world/GoldSpawner.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/app/Log.h"
#include "engine/content/InstantiateComponent.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/characters/PlayerController.h"
#include "game/characters/RoleManager.h"
#include "game/data/UserDataManager.h"
#include "game/progression/AreaManager.h"
#include "game/world/MoveCoin.h"

namespace {
constexpr float kArrowDelay = 5.0f;
constexpr int32_t kShortcutCoins = 30;

// The shortcut key is watched by one pile a world, for all the piles: the first to update while
// none watches. The others leave the update pass, where they have nothing else to do; when the
// watcher goes, they come back and choose the next one.
std::vector<engine::Ref<GoldSpawner>>& Watchers() {
    static std::vector<engine::Ref<GoldSpawner>> watchers;
    return watchers;
}

GoldSpawner* WatcherOf(const engine::World& world) {
    auto& watchers = Watchers();
    std::erase_if(watchers, [](const engine::Ref<GoldSpawner>& w) { return !w; });
    for (const auto& w : watchers)
        if (&w->gameObject().world() == &world) return w.get();
    return nullptr;
}
}  // namespace

void GoldSpawner::ComputeOffsets() {
    xOffset = cols > 1 ? length / static_cast<float>(cols - 1) : 0;
    zOffset = rows > 1 ? width / static_cast<float>(rows - 1) : 0;
    yOffset = maxLayers > 1 ? height / static_cast<float>(maxLayers - 1) : 0;
}

void GoldSpawner::OnStart() { ComputeOffsets(); }

void GoldSpawner::OnUpdate() {
    engine::World& world = gameObject().world();
    GoldSpawner* watcher = WatcherOf(world);
    if (!watcher) {
        Watchers().emplace_back(this);
        watcher = this;
    }
    if (watcher != this) {
        SetUpdating(false);
        return;
    }
    // Developer shortcut: a handful of coins on every pile that is out in the world.
    if (!engine::Input::GetKeyDown(engine::KeyCode::Space)) return;
    for (GoldSpawner* pile : world.FindObjectsOfType<GoldSpawner>())
        if (pile->isActiveAndEnabled()) pile->SpawnGold(kShortcutCoins);
}

void GoldSpawner::OnDisable() {
    if (WatcherOf(gameObject().world()) != this) return;
    std::erase_if(Watchers(), [this](const engine::Ref<GoldSpawner>& w) { return w.get() == this; });
    for (GoldSpawner* pile : gameObject().world().FindObjectsOfType<GoldSpawner>(true))
        if (pile != this) pile->SetUpdating(true);
}

void GoldSpawner::SpawnGold(int32_t numberOfGold) {
    // Nothing asked for, nothing placed: no coin may appear from an empty request.
    if (numberOfGold <= 0) return;
    // A request before the pile has started still places coins on the proper grid.
    if (!started()) ComputeOffsets();
    const int32_t spots = maxGoldPerLayer * maxLayers;
    if (goldReferences.empty() && spots > 0) goldReferences.resize(static_cast<size_t>(spots));
    StartRoutine(PlaceGold(numberOfGold));
}

bool GoldSpawner::IsSpotFree(size_t index) const {
    const MoveCoin* coin = goldReferences[index].get();
    return !coin || coin->bStartMove;
}

engine::Vector3 GoldSpawner::GetSpotPosition(int32_t index) const {
    const int32_t layer = index / maxGoldPerLayer;
    const int32_t row = (index % maxGoldPerLayer) / cols;
    const int32_t col = index % cols;
    const engine::Vector3 pile = transform().position();
    return {centerPosition.x - length / 2 + static_cast<float>(col) * xOffset + pile.x,
            centerPosition.y + static_cast<float>(layer) * yOffset + pile.y,
            centerPosition.z - width / 2 + static_cast<float>(row) * zOffset + pile.z};
}

engine::Routine GoldSpawner::PlaceGold(int32_t numberOfGold) {
    if (maxGoldPerLayer <= 0 || cols <= 0) co_return;
    int32_t placed = 0;
    const size_t spots = static_cast<size_t>(maxGoldPerLayer) * static_cast<size_t>(maxLayers > 0 ? maxLayers : 0);
    for (size_t i = 0; i < spots && i < goldReferences.size(); ++i) {
        if (!IsSpotFree(i)) continue;
        const int32_t index = static_cast<int32_t>(i);
        const int32_t layer = index / maxGoldPerLayer;
        const int32_t row = (index % maxGoldPerLayer) / cols;
        if (layer < maxLayers && row < rows) {
            MoveCoin* coin = engine::InstantiateComponent<MoveCoin>(gameObject().world(), goldPrefab,
                                                                    {gameObject().name(), "goldPrefab", "MoveCoin"},
                                                                    &gameObject(), GetSpotPosition(index));
            if (!coin) co_return;
            goldReferences[i] = coin;
            ++placed;
        }
        if (placed >= numberOfGold) co_return;
        if (goldPerBatch > 0 && placed % goldPerBatch == 0) co_await engine::WaitForSeconds(delay);
    }
}

void GoldSpawner::SetGuideTarget() {
    bIsGuide = true;
    if (ShowArrowCor) StopRoutine(ShowArrowCor);
    ShowArrowCor = StartRoutine(DelayShowArrow());
    RoleManager::Instance().SetPlayerMoveTarget(&transform());
}

engine::Routine GoldSpawner::DelayShowArrow() {
    co_await engine::WaitForSeconds(kArrowDelay);
    ShowArrowCor = {};
    if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(true);
}

void GoldSpawner::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("Player") || !object.GetComponent<PlayerController>()) return;
    if (!bIsGuide) return;
    UserDataManager::Instance().AddGuideIndex();
    AreaManager::Instance().RefreshGuideIndex();
    bIsGuide = false;
    if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(false);
    if (ShowArrowCor) {
        StopRoutine(ShowArrowCor);
        ShowArrowCor = {};
    }
}
