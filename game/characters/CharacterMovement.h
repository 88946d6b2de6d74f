#pragma once
// A customer: walks its route, may enter a room at each door, queues at a shelf for a product,
// queues at a cash desk to pay for it, and walks on to the end of the route, where it vanishes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/characters/NpcStatus.h"
#include "game/characters/PosData.h"
#include "game/world/ProductItem.h"
#include "game/world/ShelvesItem.h"

namespace engine {
class Collider;
}
class CashDeskItem;

class CharacterMovement : public engine::Component, public ShelfLineMember {
public:
    // What the frame's logic reads, first and together: a frame touches few cache lines of the
    // customer.
    // Changed by the customer's own logic. While it walks its route, waits for its product, for its
    // payment or at a shelf it found empty it is out of the update pass, so a state written from
    // outside then takes effect only after that wait; SetNpcStatus takes effect at once.
    NpcStatus npcStatus = NpcStatus::None;
    float arriveDistance = 0.05f;
    engine::Vector3 targetPos;
    PosData targetPosData;
    float float_maxWaitTime = 20;  // read when a wait at an empty shelf starts

private:
    // The shelf wait, never reset: a second room starts with the time spent. While the customer
    // waits at a shelf it found empty, EmptyShelfWaits counts it, and this and the wait bar's
    // fill (maskScale and Transf_SliderMask's scale) are brought up to date only when read: by
    // WaitedAtShelf and WaitBarFill, by a visit of the fields (a world dump) and when the wait
    // ends.
    float float_currWaitTime = 0;
    engine::Vector3 maskScale = engine::Vector3::one;

public:
    float float_maxCashWaitTime = 20;
    float float_currCashWaitTime = 0;
    engine::Ref<engine::Transform> Transf_SliderMask;  // the wait bar's fill; vertical scale = share waited

private:
    // Waiting at an empty shelf out of the update pass, counted by EmptyShelfWaits.
    bool countedAway_ = false;
    // Walking (its route, or up to a shelf's line) out of the update pass, watched by RouteWalks.
    bool walkingAway_ = false;
    // Walking up to a position of this shelf's line out of the update pass, told of its changes.
    ShelvesItem* seeking_ = nullptr;
    // The same for a position of this desk's line.
    CashDeskItem* seekingDesk_ = nullptr;
    // Waiting at the shelf, the customer found it empty and no product has landed on it since;
    // it looks again only when told (ShelfStocked), not every frame.
    bool shelfFoundEmpty_ = false;
    // The wait bar was switched on and nothing has hidden it since.
    bool waitBarShown_ = false;

public:
    engine::Ref<engine::Transform> Transf_Slider;      // wait bar, shown while waiting
    engine::Ref<engine::Transform> Transf_ProductPos;  // where the taken product is held
    engine::Ref<engine::Image> Sp_Expression;          // face icon
    std::vector<std::string> List_ExpressionAngrySp;
    std::vector<std::string> List_ExpressionHappySp;
    std::vector<engine::Ref<engine::Transform>> List_Dec;  // looks; one is switched on at creation
    engine::Ref<engine::NavMeshAgent> agent;
    std::vector<engine::Ref<engine::Transform>> waypoints;
    engine::Ref<engine::Animator> animator;
    int32_t currentWaypoint = 0;
    float rotationSpeed = 90;  // degrees per second
    engine::Vector3 lookAtPos;
    engine::Ref<ProductItem> currProduct;
    int32_t RoomID = 0;

    template <class V>
    void Fields(V& v) {
        BringWaitUpToDate();
        v("Transf_Slider", Transf_Slider);
        v("Transf_SliderMask", Transf_SliderMask);
        v("Transf_ProductPos", Transf_ProductPos);
        v("Sp_Expression", Sp_Expression);
        v("List_ExpressionAngrySp", List_ExpressionAngrySp);
        v("List_ExpressionHappySp", List_ExpressionHappySp);
        v("List_Dec", List_Dec);
        v("agent", agent);
        v("waypoints", waypoints);
        v("animator", animator);
        v("currentWaypoint", currentWaypoint);
        v("arriveDistance", arriveDistance);
        v("rotationSpeed", rotationSpeed);
        v("npcStatus", npcStatus);
        v("targetPos", targetPos);
        v("lookAtPos", lookAtPos);
        v("float_maxWaitTime", float_maxWaitTime);
        v("float_currWaitTime", float_currWaitTime);
        v("float_maxCashWaitTime", float_maxCashWaitTime);
        v("float_currCashWaitTime", float_currCashWaitTime);
        v("currProduct", currProduct);
        v("maskScale", maskScale);
        v("RoomID", RoomID);
    }

    // The route, given by the spawner right after creation; walking to points[0] starts at once.
    void SetWaypoints(const std::vector<engine::Ref<engine::Transform>>& points);
    // The shelf's queue closed up: take position posIndex there and walk to it.
    void MoveToPos(ShelvesItem& shelvesItem, int32_t posIndex) override;
    // A product landed on the shelf this customer stands at, or the shelf is going: look again.
    void ShelfStocked(ShelvesItem& shelvesItem) override;
    // The line of the shelf it walks up to changed, or the shelf is going: look again.
    void LineChanged(ShelvesItem& shelvesItem) override;
    // The desk's queue closed up: take position posIndex there and walk to it.
    void MoveToCashPos(CashDeskItem& cashDeskItem, int32_t posIndex);
    // The line of the desk it walks up to changed, or the desk is going: look again.
    void CashLineChanged(CashDeskItem& cashDeskItem);

    // The time waited at shelves, through the last frame whose update pass is over.
    float WaitedAtShelf() const;
    // The wait bar's fill: the share of the patience waited (the vertical scale of its fill).
    float WaitBarFill() const;
    // The count of a wait at an empty shelf runs out in this frame: back into the update pass.
    void PatienceRunsOut();
    // Walking its route, it came within arriveDistance of its point: back into the update pass.
    void Arrived();
    // Sets the state from outside; the customer acts on it in its next update.
    void SetNpcStatus(NpcStatus status);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    // Deactivated or removed while waiting at an empty shelf: the count stops with the updates.
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool IsArrived() const;
    void WalkTo(engine::Vector3 position);
    void MoveToWaypoint();
    void DealRoute();
    void DealEnterStore();
    void DealArrivingStore();
    void DealRotate();
    void DealArrivedStore();
    void DealMoveToCashDesk();
    void DealArrivingCashDesk();
    void DealArrivedCashDesk();
    // Sets out for position pos of the line (pos->*which), or walks on when there is none.
    template <class Line>
    void HeadForLine(engine::Ref<Line> PosData::*which, const std::optional<PosData>& pos, const char* logWord,
                     NpcStatus arriving);
    // True once the customer stands at its sought position with every one ahead held; otherwise
    // waits, or chooses again when the position was taken or one ahead came free.
    template <class Line>
    bool ArriveInLine(Line& line, NpcStatus arriving, void (CharacterMovement::*chooseAgain)());
    // The line closed up: hold posIndex there and walk to it.
    template <class Line>
    void TakeMovedUpPos(engine::Ref<Line> PosData::*which, Line& line, int32_t posIndex, NpcStatus movedUp);
    void TakeProduct(ProductItem& product);
    void GetProductFinish(const engine::Ref<ProductItem>& product, const engine::Ref<::ShelvesItem>& shelf);
    engine::Routine EatFood();
    engine::Routine Cashing();
    int32_t ProductCoinCount() const;
    // Gives back a queue position this customer holds before it looks for another one.
    void ReleaseHeldPosition();
    void DealNpcNoEnterLeave();
    void DealNpcLeave();
    void DealNpcCashLeave();
    // The wait is over: next is the state to go on in, with the per-frame logic back.
    void WaitOver(NpcStatus next);
    // Fills the bar with the shelf's wait (atShelf) or the desk's.
    void ShowWaitBar(bool atShelf);
    void SetWaitBarFill(float waited, float patience);
    // Nothing changes at the empty shelf until it is stocked, the line closes up or the patience
    // runs out: the customer leaves the update pass and is counted with the others.
    void WaitAway();
    // Takes the count back from EmptyShelfWaits (ends: the customer counts again itself).
    void CountAgainHere();
    // Writes the count kept away and the bar it would show into the fields.
    void BringWaitUpToDate();
    // Back into the update pass from wherever it was away.
    void ComeBack();
    // Leaves the watches of a walk kept away (RouteWalks, the shelf or desk it walks up to).
    void StopWatching();
    // Out of the update pass until it reaches targetPos (RouteWalks wakes it).
    void WalkAway();
    // The same, and also until the line changes or the shelf or desk goes.
    void WalkUpAway(ShelvesItem& shelf);
    void WalkUpAway(CashDeskItem& desk);
    void ShowFace(const std::vector<std::string>& sprites);
    void HideFace();
    void SetAnim(const char* name, bool value);
    void Log(const std::string& text) const;
};
