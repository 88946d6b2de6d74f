// Customer state machine.
//
// What it guarantees:
// - A queue position (shelf or desk) is claimed only on arrival, when the customer finds it still
//   free and none ahead of it free; otherwise it chooses again. So queues fill from the head.
// - A customer gives back what it holds before it looks for another position, and never frees a
//   position someone else holds.
// - Every wait runs on game time: the shelf and desk patience counters grow only while the
//   customer waits without product or without cashier; they are never reset.
// What it assumes: route points and queue nodes are reachable by the agent to within
//   arriveDistance; GameSceneManager lists the room's shelves and desks.
// Its data: the state, the held or sought queue position (targetPosData), the route progress.
#include "game/characters/CharacterMovement.h"

#include <cmath>

#include "engine/app/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/characters/CashDeskItem.h"
#include "game/characters/Cashier.h"
#include "game/characters/DoorItem.h"
#include "game/characters/EmptyShelfWaits.h"
#include "game/characters/GameSceneManager.h"
#include "game/characters/RouteWalks.h"
#include "game/config/ConfProductData.h"
#include "game/config/ConfigManager.h"
#include "game/core/DebugTool.h"

namespace {
constexpr int32_t kSeatedRoom = 4;
constexpr float kEatSeconds = 10;
constexpr float kCashierSoundLead = 1;  // the till sound plays this long before the coins spill

// Quaternion::Euler(0, yDegrees, 0) to the bit: the turns about the other two axes by 0 degrees
// are exactly the identity, so only the yaw's sine and cosine are worked out.
engine::Quaternion YawRotation(float yDegrees) {
    return engine::Quaternion::AngleAxis(yDegrees, engine::Vector3::up) * engine::Quaternion::identity *
           engine::Quaternion::identity;
}
}  // namespace

void CharacterMovement::OnCreate() {
    if (engine::NavMeshAgent* own = GetComponent<engine::NavMeshAgent>()) agent = own;
    if (engine::Animator* own = gameObject().GetComponentInChildren<engine::Animator>(true)) animator = own;
    SetAnim("Move", true);
    if (engine::Animator* a = animator.get(); a && agent) a->speed = agent->speed();
    npcStatus = NpcStatus::Wandering;
    if (engine::NavMeshAgent* a = agent.get()) {
        a->SetAvoidancePriority(99);
        a->SetObstacleAvoidanceType(engine::ObstacleAvoidanceType::None);
    }
    if (List_Dec.empty()) {
        DebugTool::LogError(DebugType::Npc, "NpcName:" + gameObject().name() + " has no List_Dec look");
        return;
    }
    const int chosen = engine::Random::Range(0, static_cast<int>(List_Dec.size()));
    for (size_t i = 0; i < List_Dec.size(); ++i) {
        if (engine::Transform* look = List_Dec[i].get()) look->gameObject().SetActive(static_cast<int>(i) == chosen);
    }
}

void CharacterMovement::OnStart() {
    // A route set as a field (rather than through SetWaypoints) starts the walk here.
    if (npcStatus == NpcStatus::Wandering && targetPos.IsZero() && !waypoints.empty()) MoveToWaypoint();
}

void CharacterMovement::SetWaypoints(const std::vector<engine::Ref<engine::Transform>>& points) {
    ComeBack();  // a new route: whatever it was waiting for is over
    waypoints = points;
    currentWaypoint = 0;
    MoveToWaypoint();
}

// ---- movement -------------------------------------------------------------------------------

bool CharacterMovement::IsArrived() const { return ReachedPoint(transform().position(), targetPos, arriveDistance); }

void CharacterMovement::WalkTo(engine::Vector3 position) {
    targetPos = position;
    if (engine::NavMeshAgent* a = agent.get()) a->SetDestination(position);
}

void CharacterMovement::MoveToWaypoint() {
    while (currentWaypoint >= 0 && static_cast<size_t>(currentWaypoint) < waypoints.size()) {
        if (engine::Transform* point = waypoints[static_cast<size_t>(currentWaypoint)].get()) {
            WalkTo(point->position());
            return;
        }
        ++currentWaypoint;  // a removed route point is skipped
    }
    // Past the last point: the customer leaves the world with whatever it holds.
    npcStatus = NpcStatus::None;
    gameObject().world().Destroy(gameObject());
}

void CharacterMovement::DealRoute() {
    if (!IsArrived()) {
        WalkAway();  // nothing to do until it arrives or a door sends it in
        return;
    }
    ++currentWaypoint;
    MoveToWaypoint();
}

void CharacterMovement::Arrived() { SetUpdating(true); }

void CharacterMovement::WalkAway() {
    RouteWalks::Of(gameObject().world()).Add(*this, targetPos, arriveDistance);
    walkingAway_ = true;
    SetUpdating(false);
}

void CharacterMovement::WalkUpAway(::ShelvesItem& shelf) {
    shelf.Seek(*this);
    seeking_ = &shelf;
    WalkAway();
}

void CharacterMovement::WalkUpAway(::CashDeskItem& desk) {
    desk.Seek(*this);
    seekingDesk_ = &desk;
    WalkAway();
}

void CharacterMovement::CashLineChanged(::CashDeskItem& cashDeskItem) {
    if (seekingDesk_ == &cashDeskItem) SetUpdating(true);
}

void CharacterMovement::LineChanged(::ShelvesItem& shelvesItem) {
    if (seeking_ == &shelvesItem) SetUpdating(true);
}

void CharacterMovement::SetNpcStatus(NpcStatus status) {
    npcStatus = status;
    ComeBack();
}

void CharacterMovement::ComeBack() {
    StopWatching();
    SetUpdating(true);
}

void CharacterMovement::StopWatching() {
    if (walkingAway_) {
        RouteWalks::Of(gameObject().world()).Remove(*this);
        walkingAway_ = false;
    }
    if (seeking_) {
        if (::ShelvesItem* shelf = targetPosData.ShelvesItem.get(); shelf == seeking_) shelf->StopSeeking(*this);
        seeking_ = nullptr;
    }
    if (seekingDesk_) {
        if (::CashDeskItem* desk = targetPosData.CashDeskItem.get(); desk == seekingDesk_) desk->StopSeeking(*this);
        seekingDesk_ = nullptr;
    }
}

void CharacterMovement::OnUpdate() {
    if (countedAway_) CountAgainHere();
    StopWatching();
    switch (npcStatus) {
        case NpcStatus::Wandering:
        case NpcStatus::LeaveStore:
            DealRoute();
            break;
        case NpcStatus::EnterStore:
            DealEnterStore();
            break;
        case NpcStatus::ArrivingStore:
        case NpcStatus::ResetLine:
            DealArrivingStore();
            break;
        case NpcStatus::RotateToStore:
            DealRotate();
            break;
        case NpcStatus::ArrivedStore:
            DealArrivedStore();
            break;
        case NpcStatus::MoveToCashDesk:
            DealMoveToCashDesk();
            break;
        case NpcStatus::ArrivingCashDesk:
        case NpcStatus::ResetCashLine:
            DealArrivingCashDesk();
            break;
        case NpcStatus::ArrivedCashDesk:
            DealArrivedCashDesk();
            break;
        case NpcStatus::StartCashing:
            npcStatus = NpcStatus::Cashing;
            StartRoutine(Cashing());
            break;
        case NpcStatus::GetProduct:
        case NpcStatus::Cashing:
            // Waits for the product to land (and the meal to end) or for the payment: what ends
            // the wait brings the customer back (WaitOver).
            SetUpdating(false);
            break;
        case NpcStatus::None:
            break;
    }
}

void CharacterMovement::OnDisable() {
    if (!countedAway_ && !walkingAway_ && !seeking_ && !seekingDesk_) return;
    if (countedAway_) CountAgainHere();
    ComeBack();  // enabled again, it looks at its wait at once
}

void CharacterMovement::WaitOver(NpcStatus next) {
    npcStatus = next;
    SetUpdating(true);
}

void CharacterMovement::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("Door")) return;
    // Only a customer that holds no queue position and no product in flight takes a door: one
    // standing in (or moved up in) a queue would leave its position held for good.
    if (npcStatus != NpcStatus::Wandering && npcStatus != NpcStatus::EnterStore &&
        npcStatus != NpcStatus::ArrivingStore)
        return;
    const DoorItem* door = object.GetComponent<DoorItem>();
    if (!door) return;
    if (engine::Random::Value() >= 0.5f) return;
    RoomID = door->RoomId;
    SetNpcStatus(NpcStatus::EnterStore);
    Log("EnterStore:" + gameObject().name());
}

// ---- shelf ----------------------------------------------------------------------------------

void CharacterMovement::DealEnterStore() {
    ReleaseHeldPosition();
    HeadForLine(&PosData::ShelvesItem, GameSceneManager::Instance().GetLineupPos(RoomID),
                "getTargetPosData:", NpcStatus::ArrivingStore);
}

void CharacterMovement::DealArrivingStore() {
    ::ShelvesItem* shelf = targetPosData.ShelvesItem.get();
    if (!shelf) {
        DealEnterStore();
        return;
    }
    if (!ArriveInLine(*shelf, NpcStatus::ArrivingStore, &CharacterMovement::DealEnterStore)) {
        // Still on the way to a position that is free (or held by it, moved up): nothing to do
        // until it arrives, the line changes or the shelf goes.
        ::ShelvesItem* sought = targetPosData.ShelvesItem.get();
        const bool walkingUp = npcStatus == NpcStatus::ResetLine || (npcStatus == NpcStatus::ArrivingStore && sought &&
                                                                     sought->GetPosAvaiable(targetPosData.PosIndex));
        if (walkingUp && sought && !IsArrived()) WalkUpAway(*sought);
        return;
    }
    shelf->SetPosChara(targetPosData.PosIndex, this);
    lookAtPos = shelf->transform().position();
    npcStatus = NpcStatus::RotateToStore;
}

void CharacterMovement::DealRotate() {
    engine::Transform& self = transform();
    engine::Vector3 d = lookAtPos - self.position();
    d.y = 0;
    const char* finish = nullptr;
    if (d.sqrMagnitude() < 0.001f) {
        finish = "RotateFinish1";
    } else {
        engine::Vector3 facing = self.forward();
        facing.y = 0;
        const float lengths = std::sqrt(facing.sqrMagnitude() * d.sqrMagnitude());
        if (lengths < 1e-15f || engine::Vector3::Angle(facing, d) < 0.1f) finish = "RotateFinish2";
    }
    if (!finish) {
        const engine::Quaternion goal = engine::Quaternion::LookRotation(d);
        const engine::Quaternion turned =
            engine::Quaternion::RotateTowards(self.rotation(), goal, rotationSpeed * engine::Time::deltaTime());
        self.SetRotation(YawRotation(turned.eulerAngles().y));
        return;
    }
    Log(finish);
    if (targetPosData.ShelvesItem) {
        if (RoomID == kSeatedRoom) SetAnim("Sit", true);
        shelfFoundEmpty_ = false;
        npcStatus = NpcStatus::ArrivedStore;
    } else if (targetPosData.CashDeskItem) {
        npcStatus = NpcStatus::ArrivedCashDesk;
    } else {
        DealNpcNoEnterLeave();  // the shelf or desk is gone
    }
}

void CharacterMovement::DealArrivedStore() {
    // A shelf found empty is not looked at again until it tells (ShelfStocked): a product landed
    // on it, or it is being removed.
    ProductItem* product = nullptr;
    if (!shelfFoundEmpty_) {
        ::ShelvesItem* shelf = targetPosData.ShelvesItem.get();
        if (!shelf) {
            DealNpcNoEnterLeave();
            return;
        }
        product = shelf->GetFirstProduct();
        shelfFoundEmpty_ = !product;
    }
    if (!product) {
        float_currWaitTime += engine::Time::deltaTime();
        if (float_currWaitTime > float_maxWaitTime) {
            ShowFace(List_ExpressionAngrySp);
            DealNpcLeave();
            return;
        }
        ShowWaitBar(true);
        WaitAway();
        return;
    }
    if (targetPosData.PosIndex == 0 || RoomID == kSeatedRoom) TakeProduct(*product);
}

void CharacterMovement::ShelfStocked(ShelvesItem& shelvesItem) {
    if (targetPosData.ShelvesItem != &shelvesItem) return;
    shelfFoundEmpty_ = false;
    if (countedAway_) SetUpdating(true);
}

void CharacterMovement::WaitAway() {
    EmptyShelfWaits::Of(gameObject().world()).Add(*this, float_currWaitTime, float_maxWaitTime);
    countedAway_ = true;
    SetUpdating(false);
}

void CharacterMovement::PatienceRunsOut() { SetUpdating(true); }

void CharacterMovement::CountAgainHere() {
    float_currWaitTime = EmptyShelfWaits::Of(gameObject().world()).Remove(*this);
    countedAway_ = false;
    // What the bar showed after the last frame counted away.
    SetWaitBarFill(float_currWaitTime, float_maxWaitTime);
}

void CharacterMovement::BringWaitUpToDate() {
    if (!countedAway_) return;
    float_currWaitTime = EmptyShelfWaits::Of(gameObject().world()).Waited(*this);
    SetWaitBarFill(float_currWaitTime, float_maxWaitTime);
}

float CharacterMovement::WaitedAtShelf() const {
    return countedAway_ ? EmptyShelfWaits::Of(gameObject().world()).Waited(*this) : float_currWaitTime;
}

float CharacterMovement::WaitBarFill() const {
    if (!countedAway_) return maskScale.y;
    const float waited = EmptyShelfWaits::Of(gameObject().world()).Waited(*this);
    return float_maxWaitTime > 0 ? waited / float_maxWaitTime : 1.0f;
}

void CharacterMovement::TakeProduct(ProductItem& product) {
    Log("GetProduct");
    currProduct = &product;
    npcStatus = NpcStatus::GetProduct;
    engine::Ref<CharacterMovement> self(this);
    engine::Ref<ProductItem> flying(&product);
    engine::Ref<::ShelvesItem> shelf = targetPosData.ShelvesItem;
    const engine::Vector3 hold = Transf_ProductPos ? Transf_ProductPos->position() : transform().position();
    // The product runs the flight; the customer may be gone when it lands.
    product.Move(
        hold,
        [self, flying, shelf] {
            if (CharacterMovement* customer = self.get()) {
                customer->GetProductFinish(flying, shelf);
                return;
            }
            // Nobody took it off: it is the shelf's again, free for the line.
            if (::ShelvesItem* s = shelf.get()) s->TellLineStocked();
        },
        false);
}

void CharacterMovement::GetProductFinish(const engine::Ref<ProductItem>& product,
                                         const engine::Ref<::ShelvesItem>& shelf) {
    Log("GetProductFinish");
    if (ProductItem* p = product.get()) {
        if (::ShelvesItem* s = shelf.get()) s->RemoveProduct(*p);
        p->transform().SetParent(Transf_ProductPos ? Transf_ProductPos.get() : &transform());
    }
    ShowFace(List_ExpressionHappySp);
    if (RoomID == kSeatedRoom) {
        StartRoutine(EatFood());
        return;
    }
    SetAnim("Carry", true);
    WaitOver(NpcStatus::MoveToCashDesk);
}

engine::Routine CharacterMovement::EatFood() {
    SetAnim("SitEat", true);
    co_await engine::WaitForSeconds(kEatSeconds);
    SetAnim("Sit", false);
    SetAnim("SitEat", false);
    SetAnim("Carry", true);
    WaitOver(NpcStatus::MoveToCashDesk);
}

// ---- desk -----------------------------------------------------------------------------------

void CharacterMovement::DealMoveToCashDesk() {
    SetAnim("Move", true);
    ReleaseHeldPosition();
    HeadForLine(&PosData::CashDeskItem, GameSceneManager::Instance().GetCashDeskLineupPos(RoomID),
                "MoveToCashDesk:", NpcStatus::ArrivingCashDesk);
}

void CharacterMovement::DealArrivingCashDesk() {
    ::CashDeskItem* desk = targetPosData.CashDeskItem.get();
    if (!desk) {
        DealMoveToCashDesk();
        return;
    }
    if (!ArriveInLine(*desk, NpcStatus::ArrivingCashDesk, &CharacterMovement::DealMoveToCashDesk)) {
        // As at a shelf: on the way to a free (or its own) position, nothing to do until it
        // arrives, the line changes or the desk goes.
        ::CashDeskItem* sought = targetPosData.CashDeskItem.get();
        const bool walkingUp =
            npcStatus == NpcStatus::ResetCashLine ||
            (npcStatus == NpcStatus::ArrivingCashDesk && sought && sought->GetPosAvaiable(targetPosData.PosIndex));
        if (walkingUp && sought && !IsArrived()) WalkUpAway(*sought);
        return;
    }
    HideFace();
    desk->SetPosChara(targetPosData.PosIndex, this);
    lookAtPos = desk->transform().position();
    npcStatus = NpcStatus::RotateToStore;
}

void CharacterMovement::DealArrivedCashDesk() {
    ::CashDeskItem* desk = targetPosData.CashDeskItem.get();
    if (!desk) {
        DealNpcNoEnterLeave();
        return;
    }
    if (!desk->Cashier) {
        float_currCashWaitTime += engine::Time::deltaTime();
        if (float_currCashWaitTime > float_maxCashWaitTime) {
            ShowFace(List_ExpressionAngrySp);
            DealNpcCashLeave();
            return;
        }
        ShowWaitBar(static_cast<bool>(targetPosData.ShelvesItem));
        return;
    }
    if (targetPosData.PosIndex == 0) npcStatus = NpcStatus::StartCashing;
}

engine::Routine CharacterMovement::Cashing() {
    ::CashDeskItem* desk = targetPosData.CashDeskItem.get();
    ::Cashier* cashier = desk ? desk->Cashier.get() : nullptr;
    if (!cashier) {
        WaitOver(NpcStatus::ArrivedCashDesk);
        co_return;
    }
    const float serving = cashier->waitTime;
    cashier->Cash();
    // From here on the payment goes through even if the cashier walks away.
    co_await engine::WaitForSeconds(serving - kCashierSoundLead);
    AudioManager::Instance().PlayEffect("Effect_Cashier");
    co_await engine::WaitForSeconds(kCashierSoundLead);
    if (::CashDeskItem* still = targetPosData.CashDeskItem.get()) still->AddProductCoin(ProductCoinCount());
    ShowFace(List_ExpressionHappySp);
    DealNpcCashLeave();
}

int32_t CharacterMovement::ProductCoinCount() const {
    const ProductItem* product = currProduct.get();
    if (!product) return 0;
    try {
        const ConfProductData row = ConfigManager::Instance().LoadConfigData<ConfProductData>(product->productID);
        return row.Price / 10;  // each coin on the pile is worth 10
    } catch (const std::exception& error) {
        // A missing price row costs this sale, not the frame.
        DebugTool::LogError(DebugType::Npc, "NpcName:" + gameObject().name() + " no price: " + error.what());
        return 0;
    }
}

// ---- walking up to a line --------------------------------------------------------------------
// Shelf and desk lines are walked up to the same way; only the states and log words differ.

template <class Line>
void CharacterMovement::HeadForLine(engine::Ref<Line> PosData::*which, const std::optional<PosData>& pos,
                                    const char* logWord, NpcStatus arriving) {
    targetPosData = {};
    Line* line = pos ? ((*pos).*which).get() : nullptr;
    engine::Transform* node = line ? line->GetLinePosTrans(pos->PosIndex) : nullptr;
    if (!node) {
        DealNpcNoEnterLeave();
        return;
    }
    targetPosData = *pos;
    Log(logWord + std::to_string(targetPosData.PosIndex));
    WalkTo(node->position());
    npcStatus = arriving;
}

template <class Line>
bool CharacterMovement::ArriveInLine(Line& line, NpcStatus arriving, void (CharacterMovement::*chooseAgain)()) {
    const int32_t index = targetPosData.PosIndex;
    // Someone claimed the sought position first: choose again. (A customer moved up by the line
    // already holds its new position.)
    if (npcStatus == arriving && !line.GetPosAvaiable(index)) {
        (this->*chooseAgain)();
        return false;
    }
    const bool arrived = IsArrived();
    if (arrived && line.GetPrePosAvailable(index)) {
        (this->*chooseAgain)();
        return false;
    }
    if (!arrived) return false;
    Log("DealArrivedStore");
    SetAnim("Move", false);
    return true;
}

template <class Line>
void CharacterMovement::TakeMovedUpPos(engine::Ref<Line> PosData::*which, Line& line, int32_t posIndex,
                                       NpcStatus movedUp) {
    StopWatching();  // the walk it was on is over
    SetAnim("Move", true);
    targetPosData = {};
    targetPosData.*which = &line;
    targetPosData.PosIndex = posIndex;
    line.SetPosChara(posIndex, this);
    if (engine::Transform* node = line.GetLinePosTrans(posIndex)) WalkTo(node->position());
    WaitOver(movedUp);  // a customer moved up while it waits for its product walks at once
}

void CharacterMovement::MoveToPos(ShelvesItem& shelvesItem, int32_t posIndex) {
    Log("MoveToPos" + std::to_string(posIndex));
    TakeMovedUpPos(&PosData::ShelvesItem, shelvesItem, posIndex, NpcStatus::ResetLine);
}

void CharacterMovement::MoveToCashPos(CashDeskItem& cashDeskItem, int32_t posIndex) {
    Log("MoveToCashPos" + std::to_string(posIndex));
    TakeMovedUpPos(&PosData::CashDeskItem, cashDeskItem, posIndex, NpcStatus::ResetCashLine);
}

void CharacterMovement::ReleaseHeldPosition() {
    const int32_t index = targetPosData.PosIndex;
    if (::ShelvesItem* shelf = targetPosData.ShelvesItem.get()) {
        // The seats of the seated room do not close up.
        if (shelf->List_UsedChara.IsHeldBy(index, this)) shelf->LeavePos(index, RoomID != kSeatedRoom);
    }
    if (::CashDeskItem* desk = targetPosData.CashDeskItem.get()) {
        if (desk->List_UsedChara.IsHeldBy(index, this)) desk->LeavePos(index);
    }
}

// ---- leaving --------------------------------------------------------------------------------

void CharacterMovement::DealNpcNoEnterLeave() {
    npcStatus = NpcStatus::Wandering;
    SetAnim("Move", true);
    Log("DealNpcNoEnterLeave");
    MoveToWaypoint();
}

void CharacterMovement::DealNpcLeave() {
    npcStatus = NpcStatus::LeaveStore;
    if (RoomID == kSeatedRoom) SetAnim("Sit", false);
    SetAnim("Move", true);
    Log("DealNpcLeave：" + std::to_string(targetPosData.PosIndex));
    ReleaseHeldPosition();
    targetPosData = {};
    MoveToWaypoint();
}

void CharacterMovement::DealNpcCashLeave() {
    WaitOver(NpcStatus::LeaveStore);
    SetAnim("Move", true);
    ReleaseHeldPosition();
    targetPosData = {};
    MoveToWaypoint();
}

// ---- faces and wait bar ---------------------------------------------------------------------

void CharacterMovement::ShowWaitBar(bool atShelf) {
    if (!waitBarShown_) {
        if (engine::Transform* bar = Transf_Slider.get()) bar->gameObject().SetActive(true);
        waitBarShown_ = true;
    }
    if (atShelf) SetWaitBarFill(float_currWaitTime, float_maxWaitTime);
    else SetWaitBarFill(float_currCashWaitTime, float_maxCashWaitTime);
}

void CharacterMovement::SetWaitBarFill(float waited, float patience) {
    maskScale.y = patience > 0 ? waited / patience : 1.0f;
    if (engine::Transform* fill = Transf_SliderMask.get()) fill->SetLocalScale(maskScale);
}

void CharacterMovement::ShowFace(const std::vector<std::string>& sprites) {
    if (engine::Transform* bar = Transf_Slider.get()) bar->gameObject().SetActive(false);
    waitBarShown_ = false;
    engine::Image* face = Sp_Expression.get();
    if (!face) return;
    if (!sprites.empty())
        face->sprite = sprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sprites.size())))];
    face->gameObject().SetActive(true);
}

void CharacterMovement::HideFace() {
    if (engine::Image* face = Sp_Expression.get()) face->gameObject().SetActive(false);
}

void CharacterMovement::SetAnim(const char* name, bool value) {
    if (engine::Animator* a = animator.get()) a->SetBool(name, value);
}

void CharacterMovement::Log(const std::string& text) const {
    DebugTool::Log(DebugType::Npc, "NpcName:" + gameObject().name() + text);
}
