// Shelf.
//
// What it guarantees:
// - A place is taken exactly while a landed product is registered on it; a place whose node holds
//   a product still flying to it (attached, not yet registered) is reserved, so no caller is
//   offered it twice and no landing overwrites another.
// - The line keeps one occupant per position; a destroyed occupant reads as a free position.
//   Compaction moves everyone behind a leaver forward, closing the gaps, and frees what is left.
// What it assumes: products on the shelf are children of their place's node; customers that
//   should walk when the line moves implement ShelfLineMember.
// Its data: per place the taken flag and the registered product; per line position its occupant.
#include "game/world/ShelvesItem.h"

#include <algorithm>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "game/characters/PlayerController.h"
#include "game/characters/RoleManager.h"
#include "game/core/DebugTool.h"
#include "game/data/UserDataManager.h"
#include "game/progression/AreaManager.h"
#include "game/world/GoldSpawner.h"
#include "game/world/ProductItem.h"

void ShelvesItem::Unlock() {
    bIsUnlock = true;
    List_UsedChara.Reset(LineupPos.size());
    TellSeekers();
    List_PosUsed.assign(ProductPos.size(), false);
    List_ProductItem.assign(ProductPos.size(), nullptr);
}

bool ShelvesItem::IsPlaceFree(size_t i) const {
    if (i >= List_PosUsed.size() || List_PosUsed[i]) return false;
    const engine::Transform* node = ProductPos[i].get();
    if (!node) return false;
    // A product flying while attached to a place that is not taken is on its way to it. (One that
    // rests there unregistered has just been taken off by a customer, which re-parents it next.)
    for (const engine::Transform* child : node->children()) {
        const engine::GameObject& object = child->gameObject();
        if (object.IsDestroyed()) continue;
        if (const ProductItem* p = object.GetComponent<ProductItem>(); p && p->bStartMove) return false;
    }
    return true;
}

std::vector<engine::Ref<engine::Transform>> ShelvesItem::GetProductPos() const {
    std::vector<engine::Ref<engine::Transform>> free;
    for (size_t i = 0; i < List_PosUsed.size(); ++i) {
        if (IsPlaceFree(i)) free.push_back(ProductPos[i]);
    }
    return free;
}

int32_t ShelvesItem::GetUnusedPosCount() const {
    int32_t count = 0;
    for (size_t i = 0; i < List_PosUsed.size(); ++i) {
        if (IsPlaceFree(i)) ++count;
    }
    return count;
}

int32_t ShelvesItem::GetPosIndex() const {
    for (size_t i = 0; i < List_PosUsed.size(); ++i) {
        if (IsPlaceFree(i)) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t ShelvesItem::FindPlaceOf(const ProductItem& product) const {
    const engine::Transform* parent = product.transform().parent();
    if (!parent) return -1;
    const size_t count = std::min(ProductPos.size(), List_PosUsed.size());
    for (size_t i = count; i-- > 0;) {
        if (ProductPos[i] == parent) return static_cast<int32_t>(i);
    }
    return -1;
}

void ShelvesItem::GetProduct(ProductItem& productItem) {
    const int32_t place = FindPlaceOf(productItem);
    if (place < 0) return;
    List_PosUsed[static_cast<size_t>(place)] = true;
    List_ProductItem[static_cast<size_t>(place)] = &productItem;
    TellLineStocked();
}

void ShelvesItem::OnDestroy() {
    TellLineStocked();
    TellSeekers();
}

void ShelvesItem::Seek(ShelfLineMember& member) { seekers_.Add(member); }

void ShelvesItem::StopSeeking(const ShelfLineMember& member) { seekers_.Remove(member); }

void ShelvesItem::TellSeekers() {
    // A seeker told only comes back into the update pass; it stops seeking there.
    seekers_.TellEach([this](ShelfLineMember& seeker) { seeker.LineChanged(*this); });
}

void ShelvesItem::TellLineStocked() {
    for (const auto& occupant : List_UsedChara) {
        if (auto* member = dynamic_cast<ShelfLineMember*>(occupant.get())) member->ShelfStocked(*this);
    }
}

ProductItem* ShelvesItem::GetFirstProduct() const {
    for (size_t i = List_ProductItem.size(); i-- > 0;) {
        if (ProductItem* p = List_ProductItem[i].get(); p && !p->bStartMove) return p;
    }
    return nullptr;
}

void ShelvesItem::RemoveProduct(ProductItem& currGetProduct) {
    const int32_t place = FindPlaceOf(currGetProduct);
    if (place < 0) return;
    List_PosUsed[static_cast<size_t>(place)] = false;
    List_ProductItem[static_cast<size_t>(place)] = nullptr;
}

int32_t ShelvesItem::GetLineupPos() const { return List_UsedChara.FirstFree(); }

engine::Transform* ShelvesItem::GetLinePosTrans(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= LineupPos.size()) return nullptr;
    return LineupPos[static_cast<size_t>(index)].get();
}

void ShelvesItem::SetPosChara(int32_t posIndex, engine::Component* chara) {
    List_UsedChara.Set(posIndex, chara);
    TellSeekers();
}

bool ShelvesItem::GetPosAvaiable(int32_t posIndex) const { return List_UsedChara.IsFree(posIndex); }

bool ShelvesItem::GetPrePosAvailable(int32_t posIndex) const { return List_UsedChara.AnyFreeBefore(posIndex); }

void ShelvesItem::LeavePos(int32_t posIndex, bool resetLine) {
    SetPosChara(posIndex, nullptr);
    ResetLine(posIndex, resetLine);
}

void ShelvesItem::ResetLine(int32_t posIndex, bool resetLine) {
    if (!resetLine) {
        SetPosChara(posIndex, nullptr);
        return;
    }
    const int32_t occupied = List_UsedChara.HeldCount();
    List_UsedChara.CloseUp(posIndex, [this](engine::Component& chara, int32_t newIndex) {
        if (auto* member = dynamic_cast<ShelfLineMember*>(&chara)) member->MoveToPos(*this, newIndex);
    });
    TellSeekers();
    DebugTool::Log(DebugType::Npc,
                   "ResetLine:" + std::to_string(std::max(posIndex, 0)) + "totalCount" + std::to_string(occupied));
}

void ShelvesItem::AddProductCoin(int32_t coinCount) {
    if (::GoldSpawner* pile = GoldSpawner.get()) pile->SpawnGold(coinCount);
}

void ShelvesItem::SetGuideTarget() {
    bIsGuide = true;
    if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(true);
    RoleManager::Instance().SetPlayerMoveTarget(&transform());
}

void ShelvesItem::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    DebugTool::Log(DebugType::UnlockArea, "Shelf " + gameObject().name() + " touched by " + object.name());
    if (!object.CompareTag("Player")) return;
    PlayerController* character = object.GetComponent<PlayerController>();
    if (!character || !bIsUnlock) return;
    if (character->List_ProductItem.empty()) return;
    const ProductItem* top = character->List_ProductItem.back().get();
    if (!top || top->productID != ProductID) return;
    if (bIsGuide) {
        UserDataManager::Instance().AddGuideIndex();
        if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(false);
        AreaManager::Instance().RefreshGuideIndex();
        bIsGuide = false;
    }
    character->SendProductToShelves(*this);
}
