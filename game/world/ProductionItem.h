#pragma once
// A production machine: characters unload matching harvest units into its intake, one every
// 0.5 s; 3 s after each unit lands the machine makes one product and moves it onto a free output
// slot, where characters collect it.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/content/Prefab.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
class Collider;
}  // namespace engine
class PlayerController;
class ProductItem;

// How a new product reaches its slot: sliding out of the outlet, or popping up on the slot.
enum class CreatType { Move = 0, Jump = 1 };

class ProductionItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> guideArrow;
    engine::Ref<engine::Transform> Trans_FruitPos;
    engine::Ref<engine::Transform> Trans_ProductPos;
    engine::Ref<engine::Transform> Trans_ProductTarPos;
    engine::Ref<engine::Transform> Trans_GetProductPos;
    std::vector<engine::Ref<engine::Transform>> Trans_ProductFinalPos;
    // Product templates by crop: the product of crop row n is entry n - 1.
    std::vector<engine::Prefab> List_ProductPrefabs;
    CreatType creatType = CreatType::Move;
    int32_t ProductionItemID = 0;
    std::vector<bool> List_PosUsed;
    // One unloading sequence per character, keyed by the character object's instance id (ids are
    // never reused, so a destroyed character cannot be mistaken for a new one).
    std::map<uint64_t, engine::RoutineHandle> SendFruitCorDic;
    std::vector<engine::Ref<ProductItem>> List_ProductItem;
    bool bIsGuide = false;
    // Set by Unlock; a locked machine ignores every contact.
    bool bIsUnlock = false;

    template <class V>
    void Fields(V& v) {
        v("guideArrow", guideArrow);
        v("Trans_FruitPos", Trans_FruitPos);
        v("Trans_ProductPos", Trans_ProductPos);
        v("Trans_ProductTarPos", Trans_ProductTarPos);
        v("Trans_GetProductPos", Trans_GetProductPos);
        v("Trans_ProductFinalPos", Trans_ProductFinalPos);
        v("List_ProductPrefabs", List_ProductPrefabs);
        v("creatType", creatType);
        v("ProductionItemID", ProductionItemID);
        v("bIsGuide", bIsGuide);
        v("bIsUnlock", bIsUnlock);
        v("List_PosUsed", List_PosUsed);
        v("List_ProductItem", List_ProductItem);
    }

    // Opens the machine: no unloading sequences, every output slot free and empty.
    void Unlock();
    // Schedules one product of crop row fruitID: made 3 s from now on the first free slot, or
    // not at all when every slot is reserved by then.
    void StartProduct(int32_t fruitID);
    // Some slot holds a finished product that is not flying away.
    bool GetIsProductFinish() const;
    // First output slot not reserved; -1 when all are.
    int32_t GetPosIndex() const;
    // Output slots neither reserved nor promised to a unit in the air or a product in the making.
    int32_t GetFreeProductPlaces() const;
    void ProductMoveFinish(int32_t pos, ProductItem& currProductItem);
    void SetGuideTarget();

    // Unloads a character whose top unit belongs here (as far as there are places for the
    // products), else, or when no place is left, hands it finished products.
    void DealPlayerAction(PlayerController* character);
    // Sends finished products, lowest slot first, to the character's free carry slots.
    void GetProduct(PlayerController& character);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine DelaySendFruit(engine::Ref<PlayerController> character);
    engine::Routine ProductMove(int32_t fruitID);
    engine::Routine ProductJump(int32_t fruitID);
    // The new product on slot s (reserved now), or null when no slot is free or content is missing.
    ProductItem* CreateProduct(int32_t fruitID, int32_t& slot);
    bool CanUnload(const PlayerController& character) const;
    void CompleteGuide();

    int32_t unitsFlying_ = 0;     // units sent to the intake that have not landed
    int32_t productsMaking_ = 0;  // landed units whose product is not made yet
};
