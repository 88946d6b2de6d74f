// Production machine.
//
// What it guarantees:
// - A locked machine (before Unlock) ignores every contact.
// - At most one unloading sequence per character, registered until the character leaves the
//   trigger volume; leaving stops it. Units already in flight still land and still count.
// - Every landed unit schedules one creation; creations wait 3 s each, independently, and take
//   the first free slot when their wait ends. A character's units go in only while the machine
//   has a place for their product, counting units in the air and products in the making; the
//   rest stay carried (and the machine hands out what it has made). A unit is never lost.
// - A slot is reserved from creation until its product is collected; a collected product is no
//   longer offered while it flies away, and its slot may be reused at once.
// What it assumes: the character follows the carry stack's pick-up protocol; product templates
//   carry a ProductItem. Missing content (a template, a node) is logged and the product skipped.
// Its data: per output slot the reserved flag and the product standing there; the map of
//   unloading sequences by character.
#include "game/world/ProductionItem.h"

#include <exception>
#include <string>

#include "engine/app/Log.h"
#include "engine/content/InstantiateComponent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/characters/PlayerController.h"
#include "game/characters/RoleManager.h"
#include "game/data/UserDataManager.h"
#include "game/progression/AreaManager.h"
#include "game/world/FruitItem.h"
#include "game/world/ProductItem.h"

namespace {

constexpr float kSendInterval = 0.5f;
constexpr float kRecheckDelay = 0.1f;
constexpr float kProduceDelay = 3.0f;
constexpr float kSlideToWaypoint = 1.0f;
constexpr float kSlideToSlot = 0.5f;
constexpr float kPopScale = 1.0f;
constexpr float kPopHalf = 0.5f;
constexpr float kPopHeight = 0.5f;

bool IsPlayerObject(const PlayerController& character) { return character.gameObject().name() == "Player"; }

}  // namespace

void ProductionItem::Unlock() {
    bIsUnlock = true;
    SendFruitCorDic.clear();
    unitsFlying_ = 0;
    productsMaking_ = 0;
    List_PosUsed.assign(Trans_ProductFinalPos.size(), false);
    List_ProductItem.assign(Trans_ProductFinalPos.size(), nullptr);
}

void ProductionItem::OnTriggerEnter(engine::Collider& other) {
    if (!bIsUnlock) return;
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("Player")) return;
    DealPlayerAction(object.GetComponent<PlayerController>());
}

void ProductionItem::OnTriggerExit(engine::Collider& other) {
    // Keyed by the object's id: a character being removed is still identifiable here even though
    // its components are already gone.
    auto found = SendFruitCorDic.find(other.gameObject().instanceId());
    if (found == SendFruitCorDic.end()) return;
    StopRoutine(found->second);
    SendFruitCorDic.erase(found);
}

bool ProductionItem::CanUnload(const PlayerController& character) const {
    if (character.List_FruitItem.empty()) return false;
    const FruitItem* top = character.List_FruitItem.back().get();
    return top && top->ProductionItemID == ProductionItemID;
}

void ProductionItem::CompleteGuide() {
    if (!bIsGuide) return;
    bIsGuide = false;
    if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(false);
    UserDataManager::Instance().AddGuideIndex();
    AreaManager::Instance().RefreshGuideIndex();
}

void ProductionItem::DealPlayerAction(PlayerController* character) {
    if (!character || !bIsUnlock) return;
    const bool unload = CanUnload(*character);
    if (unload) {
        CompleteGuide();
        const uint64_t key = character->gameObject().instanceId();
        if (!SendFruitCorDic.contains(key)) {
            // Registered before the sequence runs its first step, so nothing it triggers can
            // start a second one.
            engine::RoutineHandle& handle = SendFruitCorDic[key];
            handle = StartRoutine(DelaySendFruit(engine::Ref<PlayerController>(character)));
        }
        // A machine with no place left for the character's units hands out what it has made,
        // which frees places for the units still carried.
        if (GetFreeProductPlaces() > 0) return;
    }
    if (!GetIsProductFinish()) return;
    if (!unload) CompleteGuide();
    GetProduct(*character);
}

int32_t ProductionItem::GetFreeProductPlaces() const {
    int32_t free = 0;
    for (bool used : List_PosUsed)
        if (!used) ++free;
    return free - unitsFlying_ - productsMaking_;
}

engine::Routine ProductionItem::DelaySendFruit(engine::Ref<PlayerController> character) {
    PlayerController* carrier = character.get();
    if (!carrier) co_return;
    const size_t count = carrier->List_FruitItem.size();
    for (size_t k = 0; k < count; ++k) {
        carrier = character.get();
        // The stack may have been emptied by someone else meanwhile; nothing is left to send.
        if (!carrier || carrier->List_FruitItem.empty()) co_return;
        bool trade = false;
        while (GetFreeProductPlaces() <= 0) {
            // No place for its product: the unit stays carried until a place frees up. Finished
            // products go to the character meanwhile, which frees places; a character with no
            // room left trades one unit for one product.
            // (A named wait: a capturing lambda as a temporary inside co_await is destroyed
            // twice by this compiler.)
            engine::WaitUntil placeOrProducts{[this, character] {
                const PlayerController* c = character.get();
                return !c || c->List_FruitItem.empty() || GetFreeProductPlaces() > 0 || GetIsProductFinish();
            }};
            co_await std::move(placeOrProducts);
            carrier = character.get();
            if (!carrier || carrier->List_FruitItem.empty()) co_return;
            if (GetFreeProductPlaces() > 0) break;
            if (carrier->GetMaxFruit() || carrier->GetFruitPos().empty()) {
                trade = true;
                break;
            }
            GetProduct(*carrier);
            co_await engine::WaitFrame{};
            carrier = character.get();
            if (!carrier || carrier->List_FruitItem.empty()) co_return;
        }
        const FruitItem* top = carrier->List_FruitItem.back().get();
        if (!top) co_return;
        const int32_t fruitID = top->fruitID;
        if (IsPlayerObject(*carrier)) AudioManager::Instance().PlayEffect("Effect_Pao", false);
        const engine::Transform* intake = Trans_FruitPos.get();
        const engine::Vector3 target = intake ? intake->position() : transform().position();
        engine::Ref<ProductionItem> self(this);
        ++unitsFlying_;
        carrier->SendFruitToProduct(target, [self, fruitID]() {
            ProductionItem* machine = self.get();
            if (!machine) return;
            --machine->unitsFlying_;
            machine->StartProduct(fruitID);
        });
        // The unit's carry slot takes one finished product, whose place the unit's product gets.
        if (trade) GetProduct(*carrier);
        co_await engine::WaitForSeconds(kSendInterval);
    }
    co_await engine::WaitForSeconds(kRecheckDelay);
    DealPlayerAction(character.get());
}

void ProductionItem::StartProduct(int32_t fruitID) {
    ++productsMaking_;
    if (creatType == CreatType::Jump) {
        StartRoutine(ProductJump(fruitID));
        return;
    }
    StartRoutine(ProductMove(fruitID));
}

ProductItem* ProductionItem::CreateProduct(int32_t fruitID, int32_t& slot) {
    slot = GetPosIndex();
    if (slot < 0) return nullptr;
    const std::string where = gameObject().name() + ": ";
    if (fruitID < 1 || static_cast<size_t>(fruitID) > List_ProductPrefabs.size()) {
        engine::Log::Error(where + "List_ProductPrefabs has no entry for crop " + std::to_string(fruitID));
        return nullptr;
    }
    engine::Transform* outlet = Trans_ProductPos.get();
    if (!outlet || !Trans_ProductFinalPos[static_cast<size_t>(slot)]) {
        engine::Log::Error(where + "Trans_ProductPos or Trans_ProductFinalPos[" + std::to_string(slot) +
                           "] is missing");
        return nullptr;
    }
    const engine::Prefab& prefab = List_ProductPrefabs[static_cast<size_t>(fruitID - 1)];
    const std::string field = "List_ProductPrefabs[" + std::to_string(fruitID - 1) + "]";
    ProductItem* product = engine::InstantiateComponent<ProductItem>(
        gameObject().world(), prefab, {gameObject().name(), field, "ProductItem"}, &outlet->gameObject());
    if (!product) return nullptr;
    product->Init(fruitID);
    List_PosUsed[static_cast<size_t>(slot)] = true;
    return product;
}

engine::Routine ProductionItem::ProductMove(int32_t fruitID) {
    co_await engine::WaitForSeconds(kProduceDelay);
    if (productsMaking_ > 0) --productsMaking_;
    int32_t slot = -1;
    ProductItem* product = CreateProduct(fruitID, slot);
    if (!product) co_return;
    engine::Ref<ProductionItem> self(this);
    engine::Ref<ProductItem> made(product);
    engine::Transform& node = product->transform();
    const engine::Transform* waypoint = Trans_ProductTarPos.get();
    const engine::Vector3 slotPos = Trans_ProductFinalPos[static_cast<size_t>(slot)]->position();
    const engine::Vector3 waypointPos = waypoint ? waypoint->position() : node.position();
    engine::Tween::Move(node, waypointPos, kSlideToWaypoint).OnComplete([self, made, slot, slotPos]() {
        ProductItem* p = made.get();
        if (!p) return;
        engine::Tween::Move(p->transform(), slotPos, kSlideToSlot).OnComplete([self, made, slot]() {
            ProductionItem* machine = self.get();
            ProductItem* landed = made.get();
            if (machine && landed) machine->ProductMoveFinish(slot, *landed);
        });
    });
}

engine::Routine ProductionItem::ProductJump(int32_t fruitID) {
    co_await engine::WaitForSeconds(kProduceDelay);
    if (productsMaking_ > 0) --productsMaking_;
    int32_t slot = -1;
    ProductItem* product = CreateProduct(fruitID, slot);
    if (!product) co_return;
    engine::Ref<ProductionItem> self(this);
    engine::Ref<ProductItem> made(product);
    engine::Transform& node = product->transform();
    const engine::Vector3 slotPos = Trans_ProductFinalPos[static_cast<size_t>(slot)]->position();
    node.SetPosition(slotPos);
    node.SetLocalScale(engine::Vector3::zero);
    engine::Tween::Scale(node, 1.0f, kPopScale);
    engine::Tween::Move(node, slotPos + engine::Vector3::up * kPopHeight, kPopHalf)
        .OnComplete([self, made, slot, slotPos]() {
            ProductItem* p = made.get();
            if (!p) return;
            engine::Tween::Move(p->transform(), slotPos, kPopHalf).OnComplete([self, made, slot]() {
                ProductionItem* machine = self.get();
                ProductItem* landed = made.get();
                if (machine && landed) machine->ProductMoveFinish(slot, *landed);
            });
        });
}

bool ProductionItem::GetIsProductFinish() const {
    for (const auto& entry : List_ProductItem) {
        if (const ProductItem* p = entry.get(); p && !p->bStartMove) return true;
    }
    return false;
}

int32_t ProductionItem::GetPosIndex() const {
    for (size_t i = 0; i < List_PosUsed.size(); ++i) {
        if (!List_PosUsed[i]) return static_cast<int32_t>(i);
    }
    return -1;
}

void ProductionItem::ProductMoveFinish(int32_t pos, ProductItem& currProductItem) {
    if (pos < 0 || static_cast<size_t>(pos) >= List_ProductItem.size()) return;
    List_ProductItem[static_cast<size_t>(pos)] = &currProductItem;
}

void ProductionItem::GetProduct(PlayerController& character) {
    const std::vector<engine::Ref<engine::Transform>> slots = character.GetFruitPos();
    character.SetCarry();
    character.ResetGetFruitCount();
    const bool playSound = IsPlayerObject(character);
    engine::Ref<ProductionItem> self(this);
    engine::Ref<PlayerController> carrier(character);
    std::vector<size_t> taken;
    size_t k = 0;
    for (size_t i = 0; i < List_ProductItem.size() && k < slots.size(); ++i) {
        ProductItem* product = List_ProductItem[i].get();
        if (!product || product->bStartMove) continue;
        engine::Transform* carrySlot = slots[k].get();
        if (!carrySlot) break;
        character.AddGetFruitCount();
        if (playSound) AudioManager::Instance().PlayEffect("Effect_Pao", false);
        engine::Ref<ProductItem> sent(product);
        product->MoveToTrans(*carrySlot, [self, carrier, sent, i]() {
            ProductItem* landed = sent.get();
            if (!landed) return;
            if (PlayerController* c = carrier.get()) {
                c->GetProduct(*landed);
            } else {
                // Its carrier is gone: nobody owns the product any more.
                landed->gameObject().world().Destroy(landed->gameObject());
            }
            ProductionItem* machine = self.get();
            // The slot may already hold the next product; only this one's entry is emptied.
            if (machine && i < machine->List_ProductItem.size() && machine->List_ProductItem[i] == landed)
                machine->List_ProductItem[i] = nullptr;
        });
        taken.push_back(i);
        ++k;
    }
    for (size_t i : taken) List_PosUsed[i] = false;
}

void ProductionItem::SetGuideTarget() {
    bIsGuide = true;
    if (engine::GameObject* arrow = guideArrow.get()) arrow->SetActive(true);
    RoleManager::Instance().SetPlayerMoveTarget(&transform());
}
