// The player's character (and the base of the workers).
//
// What it guarantees:
// - Walking: a non-zero ground direction is turned by offsetRotation, normalised and applied
//   straight to the position at moveSpeed; the zero vector only stops the walk animation. A
//   character on the scene's ground never walks off it: a step past its edge keeps only the
//   part along the edge.
// - The carry stack: harvest units and products share the slots FruitPos; currIndex always
//   equals the number of carried items. Whenever items leave, the rest move down onto slots 0,
//   1, ... in their order, so the next item lands on the first free slot and no slot holds two.
// - Coin payment: one coin per 0.15 s, each debited as it leaves and credited by the pad's
//   callback as it arrives; the balance is checked again before every coin.
// What it assumes: sources follow the pick-up protocol of the header; FruitPos holds at least as
// many slots as the largest capacity (a missing slot is logged and the unit stays with the
// character). Its data: the two carried lists and the counters of the pick-up in progress.
#include "game/characters/PlayerController.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/Log.h"
#include "engine/content/InstantiateComponent.h"
#include "engine/nav/NavBox.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/characters/FaceTarget.h"
#include "game/config/ConfLevelData.h"
#include "game/config/ConfigManager.h"
#include "game/config/LocalizationManager.h"
#include "game/core/DebugTool.h"
#include "game/core/GlobalConfig.h"
#include "game/core/MessageDispatcher.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIManager.h"
#include "game/world/FruitItem.h"
#include "game/world/MoveCoin.h"
#include "game/world/ProductItem.h"
#include "game/world/ShelvesItem.h"

namespace {
constexpr int32_t kCapacityRow = 2;
constexpr int32_t kCapacityLevelIndex = 1;
constexpr int32_t kCoinValue = 10;
constexpr float kCoinInterval = 0.15f;
const engine::Vector3 kCoinStartOffset{0, 0.5f, 0};
}  // namespace

void PlayerController::Init() {
    if (!capacityRegistered_) {
        MessageDispatcher::Instance().RegisterMessageHandler(
            MsgType::NpcCapacityLvup, MessageHandler::Bind(this, &PlayerController::RefreshCapacity));
        capacityRegistered_ = true;
    }
    RefreshCapacityAttr();
}

void PlayerController::OnDestroy() {
    if (!capacityRegistered_) return;
    MessageDispatcher::Instance().UnRegisterMessageHandler(
        MsgType::NpcCapacityLvup, MessageHandler::Bind(this, &PlayerController::RefreshCapacity));
    capacityRegistered_ = false;
}

void PlayerController::RefreshCapacity(uint32_t /*iMessageType*/, const std::any& /*arg*/) { RefreshCapacityAttr(); }

void PlayerController::RefreshCapacityAttr() {
    int32_t i = UserDataManager::Instance().GetLevel(kCapacityLevelIndex) - 1;
    if (i >= GlobalConfig::LevelMax) i = GlobalConfig::LevelMax - 1;
    if (i < 0) return;  // level 0: the capacity keeps its scene value
    ConfLevelData row;
    try {
        row = ConfigManager::Instance().LoadConfigData<ConfLevelData>(kCapacityRow);
    } catch (const std::exception& error) {
        // A broken capacity row must not stop the character; it keeps its capacity.
        engine::Log::Error(std::string("PlayerController: capacity not refreshed: ") + error.what());
        return;
    }
    if (static_cast<size_t>(i) >= row.Value.size()) {
        engine::Log::Error("PlayerController: ConfLevelData row 2 has no Value[" + std::to_string(i) + "]");
        return;
    }
    Int_MaxFruit = row.Value[static_cast<size_t>(i)];
}

void PlayerController::SetAnimatorBool(const char* name, bool value) {
    if (engine::Animator* a = animator.get()) a->SetBool(name, value);
}

void PlayerController::Move(engine::Vector3 vector) {
    engine::Animator* a = animator.get();
    if (vector.IsZero()) {
        if (a) {
            a->SetBool("Move", false);
            a->speed = 1;
        }
        return;
    }
    const engine::Vector3 r = (offsetRotation * vector).normalized();
    rotatedVector = r;
    engine::Transform& t = transform();
    t.SetPosition(KeepOnGround(t.position(), t.position() + r * moveSpeed * engine::Time::deltaTime()));
    t.SetRotation(engine::Quaternion::LookRotation(r, engine::Vector3::up));
    if (a) {
        a->SetBool("Move", true);
        a->speed = moveSpeed;
    }
}

bool PlayerController::IsOnGround(engine::Vector3 point) const {
    for (const auto& entry : grounds_) {
        const engine::NavMeshSurface* ground = entry.get();
        if (!ground || !ground->enabled() || !ground->gameObject().activeInHierarchy()) continue;
        const engine::NavBox box = ground->Box();
        float minX = box.corners[0].x, maxX = minX, minZ = box.corners[0].z, maxZ = minZ;
        for (const engine::Vector3& c : box.corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minZ = std::min(minZ, c.z);
            maxZ = std::max(maxZ, c.z);
        }
        if (point.x >= minX && point.x <= maxX && point.z >= minZ && point.z <= maxZ) return true;
    }
    return false;
}

engine::Vector3 PlayerController::KeepOnGround(engine::Vector3 from, engine::Vector3 to) {
    // The scene's ground is looked up once, on the first step.
    if (!groundsFound_) {
        for (engine::NavMeshSurface* ground : gameObject().world().FindObjectsOfType<engine::NavMeshSurface>(true))
            grounds_.emplace_back(*ground);
        groundsFound_ = true;
    }
    // Only a character already on the ground is held there, so one placed beside it is never
    // pulled onto it; a scene without ground lets every step go as asked.
    if (!IsOnGround(from) || IsOnGround(to)) return to;
    // At the edge: keep the part of the step that runs along it.
    const engine::Vector3 alongX{to.x, to.y, from.z};
    if (IsOnGround(alongX)) return alongX;
    const engine::Vector3 alongZ{from.x, to.y, to.z};
    if (IsOnGround(alongZ)) return alongZ;
    return {from.x, to.y, from.z};
}

void PlayerController::SetCarry() {
    SetAnimatorBool("Move", false);
    SetAnimatorBool("Carry", true);
}

void PlayerController::SendCoin(int32_t int_needCoin, engine::Vector3 targetPos, std::function<void()> action,
                                std::function<void()> launched) {
    SendCoinCor = StartRoutine(SendCoinSequence(int_needCoin, targetPos, std::move(action), std::move(launched)));
}

void PlayerController::CueNotEnoughCoins() {
    constexpr float kLackCueGap = 1.0f;  // seconds
    const float now = engine::Time::time();
    if (lackCued_ && now - lastLackCue_ < kLackCueGap) return;
    lackCued_ = true;
    lastLackCue_ = now;
    AudioManager::Instance().PlayEffect("Effect_Lack", false);
    UIManager::Instance().ShowNotice(LocalizationManager::Instance().GetLocalizedText("金币不足"), 0);
}

void PlayerController::StopSendCoin() {
    if (!SendCoinCor) return;
    StopRoutine(SendCoinCor);
    SendCoinCor = {};
}

engine::Routine PlayerController::SendCoinSequence(int32_t int_needCoin, engine::Vector3 targetPos,
                                                   std::function<void()> action, std::function<void()> launched) {
    const int32_t n = int_needCoin / kCoinValue;
    for (int32_t i = 0; i < n; ++i) {
        if (UserDataManager::Instance().GetCoin() <= 0) {
            CueNotEnoughCoins();
            co_return;
        }
        AudioManager::Instance().PlayEffect("Effect_CoinFly", false);
        MoveCoin* moveCoin = engine::InstantiateComponent<MoveCoin>(
            gameObject().world(), coinPrefab, {gameObject().name(), "coinPrefab", "MoveCoin"}, nullptr,
            transform().position() + kCoinStartOffset, engine::Quaternion::Euler(-90, 0, 0));
        // Without a coin to fly nothing may be debited: the payment ends here.
        if (!moveCoin) co_return;
        moveCoin->Move(targetPos, action);
        UserDataManager::Instance().SubCoin(kCoinValue);
        UIManager::Instance().RefreshCoinText();
        if (launched) launched();
        co_await engine::WaitForSeconds(kCoinInterval);
    }
}

std::vector<engine::Ref<engine::Transform>> PlayerController::GetFruitPos() const {
    std::vector<engine::Ref<engine::Transform>> free;
    const int32_t end = std::min<int32_t>(Int_MaxFruit, static_cast<int32_t>(FruitPos.size()));
    // Slots that units already in flight are heading for are not free: a character stepping out of
    // a plot and back in before the first units land would otherwise be sent more than it can carry.
    for (int32_t i = std::max<int32_t>(currIndex + inFlight_, 0); i < end; ++i)
        free.push_back(FruitPos[static_cast<size_t>(i)]);
    return free;
}

void PlayerController::ResetGetFruitCount() {
    GetFruitFinished = false;
    GettingFruitCount = 0;
}

void PlayerController::AddGetFruitCount() {
    ++GettingFruitCount;
    ++inFlight_;
}

void PlayerController::SubGetFruitCount() {
    --GettingFruitCount;
    if (GettingFruitCount == 0) GetFruitFinished = true;
}

bool PlayerController::GetFruitFinish() { return GettingFruitCount == 0; }

void PlayerController::PutOnStack(engine::Transform& carried) {
    engine::Transform* slot = nullptr;
    if (currIndex >= 0 && static_cast<size_t>(currIndex) < FruitPos.size())
        slot = FruitPos[static_cast<size_t>(currIndex)].get();
    if (!slot) {
        engine::Log::Error(gameObject().name() + ": no carry slot FruitPos[" + std::to_string(currIndex) + "]");
        slot = &transform();
    }
    carried.SetParent(slot, true);
    SubGetFruitCount();
    if (inFlight_ > 0) --inFlight_;
    ++currIndex;
}

void PlayerController::GetFruit(FruitItem& fruitItem) {
    List_FruitItem.emplace_back(fruitItem);
    PutOnStack(fruitItem.transform());
}

void PlayerController::GetProduct(ProductItem& productItem) {
    List_ProductItem.emplace_back(productItem);
    PutOnStack(productItem.transform());
}

void PlayerController::SendFruitToProduct(engine::Vector3 targetPos, std::function<void()> moveFinish) {
    if (List_FruitItem.empty()) return;
    engine::Ref<FruitItem> fruit = List_FruitItem.back();
    List_FruitItem.pop_back();
    RestackCarried();
    if (!fruit) return;
    engine::Ref<PlayerController> self(this);
    fruit->Move(
        targetPos,
        [self, fruit, moveFinish]() {
            if (FruitItem* landed = fruit.get()) landed->gameObject().world().Destroy(landed->gameObject());
            if (moveFinish) moveFinish();
            PlayerController* carrier = self.get();
            if (!carrier || !carrier->List_FruitItem.empty()) return;
            carrier->SetAnimatorBool("Carry", false);
        },
        true);
}

void PlayerController::SendFruitToGrass(engine::Vector3 targetPos, std::function<void()> moveFinish) {
    if (List_FruitItem.empty()) return;
    engine::Ref<FruitItem> fruit = List_FruitItem.back();
    List_FruitItem.pop_back();
    RestackCarried();
    if (!fruit) return;
    engine::Ref<PlayerController> self(this);
    fruit->Move(
        targetPos,
        [self, moveFinish]() {
            if (moveFinish) moveFinish();
            PlayerController* carrier = self.get();
            if (!carrier || !carrier->List_FruitItem.empty()) return;
            carrier->SetAnimatorBool("Carry", false);
        },
        false);
}

void PlayerController::SendProductToShelves(ShelvesItem& shelvesItem) {
    // Products removed behind the stack's back (never in normal play) would stop the run below.
    std::erase_if(List_ProductItem, [](const engine::Ref<ProductItem>& p) { return !p; });
    const std::vector<engine::Ref<engine::Transform>> free = shelvesItem.GetProductPos();
    const int32_t last = static_cast<int32_t>(List_ProductItem.size()) - 1;
    if (last < 0) return;

    const bool isPlayerObject = gameObject().name() == "Player";
    engine::Ref<PlayerController> self(this);
    engine::Ref<ShelvesItem> shelf(shelvesItem);
    int32_t k = 0;
    int32_t index = last;
    for (; index >= 0 && static_cast<size_t>(k) < free.size(); --index) {
        ProductItem& product = *List_ProductItem[static_cast<size_t>(index)];
        if (product.productID != shelvesItem.ProductID) break;
        engine::Transform* place = free[static_cast<size_t>(k)].get();
        if (!place) break;
        product.transform().SetParent(place, true);
        if (isPlayerObject) AudioManager::Instance().PlayEffect("Effect_Pao", false);
        engine::Ref<ProductItem> sent(product);
        const int32_t sendIndex = k;
        product.Move(
            place->position(),
            [self, shelf, sent, sendIndex, last]() {
                if (ShelvesItem* s = shelf.get(); s && sent) s->GetProduct(*sent);
                PlayerController* carrier = self.get();
                if (!carrier || sendIndex < last) return;
                // Products that landed on the character after this hand-off stay carried.
                if (!carrier->List_ProductItem.empty()) return;
                carrier->SetAnimatorBool("Carry", false);
                DebugTool::Log(DebugType::UnlockArea, "SendProductFinish");
            },
            true);
        ++k;
    }
    // Everything above `index` was handed over.
    List_ProductItem.resize(static_cast<size_t>(index + 1));
    RestackCarried();
}

void PlayerController::RestackCarried() {
    // What is still carried, bottom first (by the slot it sits on; items on no slot go last).
    std::vector<std::pair<size_t, engine::Transform*>> carried;
    auto add = [&](engine::Transform& item) {
        size_t slot = FruitPos.size();
        for (size_t i = 0; i < FruitPos.size(); ++i)
            if (FruitPos[i].get() == item.parent()) slot = i;
        carried.emplace_back(slot, &item);
    };
    for (const auto& fruit : List_FruitItem)
        if (fruit) add(fruit->transform());
    for (const auto& product : List_ProductItem)
        if (product) add(product->transform());
    std::stable_sort(carried.begin(), carried.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < carried.size() && i < FruitPos.size(); ++i) {
        engine::Transform* slot = FruitPos[i].get();
        if (slot && carried[i].second->parent() != slot) carried[i].second->SetParent(slot, false);
    }
    currIndex = static_cast<int32_t>(carried.size());
}

void PlayerController::ShowMoveTarget(engine::Transform* target) {
    if (FaceTarget* arrow = Arrow.get()) arrow->target = target;
}
