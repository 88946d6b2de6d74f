#pragma once
// A shelf: products of one kind on a fixed set of places, and a line of customer positions in
// front of it. Characters stock it through trigger contact; customers take products from it.
//
// A place is reserved from the moment a product is aimed at it until that product lands, so two
// characters stocking at once never aim at the same place: the carry stack attaches each product
// to its place's node before it flies there, and a place that is not taken but whose node holds a
// product in flight counts as not free. The landing (GetProduct) turns the reservation into a
// taken place.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/SeekerList.h"
#include "game/world/LineQueue.h"

namespace engine {
class Transform;
class Collider;
}  // namespace engine
class GoldSpawner;
class ProductItem;
class ShelvesItem;

// What a shelf's line asks of the character standing in it when the line moves up. The customer
// component implements it beside engine::Component:
//   class CharacterMovement : public engine::Component, public ShelfLineMember { ... };
class ShelfLineMember {
public:
    virtual ~ShelfLineMember() = default;
    // Take line position posIndex of the shelf (record it with SetPosChara) and walk there.
    virtual void MoveToPos(ShelvesItem& shelvesItem, int32_t posIndex) = 0;
    // A product landed on the shelf (or one taken off came to rest there again), or the shelf is
    // being removed: whoever found the shelf empty should look again.
    virtual void ShelfStocked(ShelvesItem& /*shelvesItem*/) {}
    // A position of the line changed hands, or the shelf is being removed: whoever walks up to a
    // position there (Seek) should look again.
    virtual void LineChanged(ShelvesItem& /*shelvesItem*/) {}
};

class ShelvesItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> guideArrow;
    int32_t ProductID = 0;
    std::vector<engine::Ref<engine::Transform>> ProductPos;
    std::vector<engine::Ref<engine::Transform>> LineupPos;
    engine::Ref<engine::Transform> Transf_SendProductPos;
    engine::Ref<::GoldSpawner> GoldSpawner;
    // Occupant of each line position (a customer component; empty or destroyed = free). When
    // the line moves up, occupants that are ShelfLineMembers are told their new position.
    LineQueue<engine::Component> List_UsedChara;
    std::vector<bool> List_PosUsed;
    bool bIsUnlock = false;
    std::vector<engine::Ref<ProductItem>> List_ProductItem;
    bool bIsGuide = false;

    template <class V>
    void Fields(V& v) {
        v("guideArrow", guideArrow);
        v("ProductID", ProductID);
        v("ProductPos", ProductPos);
        v("LineupPos", LineupPos);
        v("Transf_SendProductPos", Transf_SendProductPos);
        v("GoldSpawner", GoldSpawner);
        v("bIsUnlock", bIsUnlock);
        v("bIsGuide", bIsGuide);
        v("List_ProductItem", List_ProductItem);
    }

    // Opens the shelf: empty line, all places free.
    void Unlock();
    bool GetIsUnlocked() const { return bIsUnlock; }

    // The nodes of the places neither taken nor reserved, in place order. Callers send at most
    // this many products, the k-th to the k-th node, attaching each product to its node at once.
    std::vector<engine::Ref<engine::Transform>> GetProductPos() const;
    // Number of places neither taken nor reserved.
    int32_t GetUnusedPosCount() const;
    // First place neither taken nor reserved; -1 when the shelf is full.
    int32_t GetPosIndex() const;
    // Registers a landed product on the place that is its parent (the last match) and tells the
    // line (ShelfStocked); a product whose parent is no place is not registered.
    void GetProduct(ProductItem& productItem);
    // Tells everyone in the line that the shelf may hold a product for them now.
    void TellLineStocked();
    // The registered, not flying product on the highest place; nullptr when there is none.
    ProductItem* GetFirstProduct() const;
    // Frees the place that is the product's parent.
    void RemoveProduct(ProductItem& currGetProduct);

    // First free line position, -1 when the line is full.
    int32_t GetLineupPos() const;
    engine::Transform* GetLinePosTrans(int32_t index) const;
    void SetPosChara(int32_t posIndex, engine::Component* chara);
    bool GetPosAvaiable(int32_t posIndex) const;
    // Some position before posIndex is free.
    bool GetPrePosAvailable(int32_t posIndex) const;
    void LeavePos(int32_t posIndex, bool resetLine);
    // Tells the member of every change of the line's positions (LineChanged) until it stops.
    void Seek(ShelfLineMember& member);
    void StopSeeking(const ShelfLineMember& member);
    // After posIndex was vacated: with resetLine, everyone behind moves up to close the gap.
    void ResetLine(int32_t posIndex, bool resetLine);

    // Places coinCount coins on the shelf's pile.
    void AddProductCoin(int32_t coinCount);
    void SetGuideTarget();

    void OnTriggerEnter(engine::Collider& other) override;
    // The line is told (ShelfStocked) so that nobody waits on at a shelf that is gone.
    void OnDestroy() override;

private:
    SeekerList<ShelfLineMember> seekers_;
    void TellSeekers();
    int32_t FindPlaceOf(const ProductItem& product) const;
    // Neither taken nor holding a product on its way to it.
    bool IsPlaceFree(size_t i) const;
};
