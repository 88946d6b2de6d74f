#pragma once
// The character the user steers, and the base of the worker characters: the walk, the carry
// stack that world items fill and empty through the pick-up protocol, and paced coin payments.
//
// Pick-up protocol, followed by every source (plots, pens, machines):
//   1. ask GetFruitPos() for the free slots and use them in order, at most one unit per slot;
//   2. call SetCarry() and ResetGetFruitCount();
//   3. for each unit launched, AddGetFruitCount() and fly the unit to its slot;
//   4. the landing callback calls GetFruit / GetProduct; when the last announced unit has landed,
//      GetFruitFinished becomes true.
#include <any>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/content/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
class FaceTarget;
class FruitItem;
class ProductItem;
class ShelvesItem;

class PlayerController : public engine::Component {
public:
    engine::Prefab coinPrefab;  // a MoveCoin template
    float moveSpeed = 3.5f;
    std::vector<engine::Ref<engine::Transform>> FruitPos;
    engine::Ref<engine::Transform> CoinGetPos;
    engine::Ref<FaceTarget> Arrow;
    int32_t Int_MaxFruit = 4;
    float originalSpeed = 15;
    engine::Ref<engine::Animator> animator;
    bool isPlayer = false;
    engine::Quaternion offsetRotation = engine::Quaternion::Euler(0, 45, 0);
    engine::Vector3 rotatedVector;
    engine::RoutineHandle SendCoinCor;
    std::vector<engine::Ref<FruitItem>> List_FruitItem;
    int32_t currIndex = 0;
    bool GetFruitFinished = false;
    int32_t GettingFruitCount = 0;
    std::vector<engine::Ref<ProductItem>> List_ProductItem;

    template <class V>
    void Fields(V& v) {
        v("coinPrefab", coinPrefab);
        v("moveSpeed", moveSpeed);
        v("FruitPos", FruitPos);
        v("CoinGetPos", CoinGetPos);
        v("Arrow", Arrow);
        v("Int_MaxFruit", Int_MaxFruit);
        v("animator", animator);
        v("isPlayer", isPlayer);
        v("List_FruitItem", List_FruitItem);
        v("List_ProductItem", List_ProductItem);
        v("currIndex", currIndex);
        v("GetFruitFinished", GetFruitFinished);
        v("GettingFruitCount", GettingFruitCount);
    }

    void OnStart() override { Init(); }
    // Drops the capacity registration, so the dispatcher never calls a character that is gone.
    void OnDestroy() override;

    // Registers for the capacity message and applies the current capacity. Workers extend it.
    virtual void Init();
    void RefreshCapacity(uint32_t iMessageType, const std::any& arg);
    void RefreshCapacityAttr();

    // One walking step from a ground-plane direction; the zero vector stops. A character standing
    // on the walkable ground slides along its edge instead of leaving it.
    void Move(engine::Vector3 vector);
    void SetCarry();
    // Streams coins (10 each) from the balance to targetPos, one every 0.15 s; `action` runs
    // once per coin that arrives, `launched` (if any) once per coin as it leaves the balance, so
    // a pad can count the coins still in the air.
    void SendCoin(int32_t int_needCoin, engine::Vector3 targetPos, std::function<void()> action,
                  std::function<void()> launched = {});
    void StopSendCoin();
    // The "not enough coins" cue (the sound and the notice), at most once a second: a character on
    // a pad's edge steps on and off it every few frames, and each step would cue again.
    void CueNotEnoughCoins();

    std::vector<engine::Ref<engine::Transform>> GetFruitPos() const;
    void ResetGetFruitCount();
    void AddGetFruitCount();
    void GetFruit(FruitItem& fruitItem);
    void GetProduct(ProductItem& productItem);
    void SubGetFruitCount();
    bool GetFruitFinish();
    int32_t GetFruitCount() const { return currIndex; }
    // Full also counts the units still flying towards the character.
    bool GetMaxFruit() const { return currIndex + inFlight_ >= Int_MaxFruit; }

    void SendFruitToProduct(engine::Vector3 targetPos, std::function<void()> moveFinish);
    void SendFruitToGrass(engine::Vector3 targetPos, std::function<void()> moveFinish);
    void SendProductToShelves(ShelvesItem& shelvesItem);
    void ShowMoveTarget(engine::Transform* target);

private:
    // Where a step from `from` to `to` ends: `to`, or, when `from` stands on the scene's ground
    // and `to` does not, the part of the step along the ground's edge.
    engine::Vector3 KeepOnGround(engine::Vector3 from, engine::Vector3 to);
    // Inside the extent, seen from above, of a shown ground surface.
    bool IsOnGround(engine::Vector3 point) const;
    // The coin-payment sequence that SendCoin starts.
    engine::Routine SendCoinSequence(int32_t int_needCoin, engine::Vector3 targetPos, std::function<void()> action,
                                     std::function<void()> launched);
    // Attaches a landed unit or product to the next free carry slot and counts it in.
    void PutOnStack(engine::Transform& carried);
    // After items left: moves the rest down onto the lowest slots and sets currIndex to their
    // number.
    void RestackCarried();
    void SetAnimatorBool(const char* name, bool value);

    bool capacityRegistered_ = false;
    float lastLackCue_ = 0;  // game time of the last "not enough coins" cue
    bool lackCued_ = false;
    int32_t inFlight_ = 0;  // announced units that have not landed yet, across pick-ups
    std::vector<engine::Ref<engine::NavMeshSurface>> grounds_;
    bool groundsFound_ = false;
};
