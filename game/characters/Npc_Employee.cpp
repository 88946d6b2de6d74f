// A worker character.
//
// What it guarantees: one state handler per frame, then the stuck check; at most one of the four
// timed sequences runs at a time (a new one is only started from a state without one, and the
// stuck check stops them all). Products to shelves come before harvesting. What it assumes: the
// scene's points (crops, machines' pick-up points, shelves' drop points) lie on the walkable
// ground and inside the items' trigger volumes where a hand-off is meant to happen; the
// step-away point is found clear of every volume (StepAwayPoint.h). Its data: the state, the items of the job in progress, the stuck timer.
#include "game/characters/Npc_Employee.h"

#include <exception>
#include <sstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/Log.h"
#include "engine/app/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/characters/StepAwayPoint.h"
#include "game/config/ConfLevelData.h"
#include "game/config/ConfigManager.h"
#include "game/core/GlobalConfig.h"
#include "game/core/MessageDispatcher.h"
#include "game/data/UserDataManager.h"
#include "game/progression/AreaManager.h"
#include "game/world/CropItem.h"
#include "game/world/ProductItem.h"
#include "game/world/ProductionItem.h"
#include "game/world/ShelvesItem.h"

namespace {
constexpr int32_t kSpeedRow = 3;
constexpr int32_t kSpeedLevelIndex = 2;
constexpr float kStayDistance = 0.01f;
}  // namespace

void Npc_Employee::Init() {
    PlayerController::Init();
    if (!speedRegistered_) {
        MessageDispatcher::Instance().RegisterMessageHandler(MsgType::NpcSpeedLvup,
                                                             MessageHandler::Bind(this, &Npc_Employee::RefreshSpeed));
        speedRegistered_ = true;
    }
    RefreshSpeedAttr();
}

void Npc_Employee::OnDestroy() {
    PlayerController::OnDestroy();
    if (!speedRegistered_) return;
    MessageDispatcher::Instance().UnRegisterMessageHandler(MsgType::NpcSpeedLvup,
                                                           MessageHandler::Bind(this, &Npc_Employee::RefreshSpeed));
    speedRegistered_ = false;
}

void Npc_Employee::RefreshSpeed(uint32_t /*iMessageType*/, const std::any& /*arg*/) { RefreshSpeedAttr(); }

void Npc_Employee::RefreshSpeedAttr() {
    const int32_t level = UserDataManager::Instance().GetLevel(kSpeedLevelIndex);
    if (level < 1) return;  // level 0: the template's speed stays
    ConfLevelData row;
    try {
        row = ConfigManager::Instance().LoadConfigData<ConfLevelData>(kSpeedRow);
    } catch (const std::exception& error) {
        // A broken speed row must not stop the worker; it keeps its speed.
        engine::Log::Warn("Npc_Employee", std::string("speed not refreshed: ") + error.what());
        return;
    }
    const auto i = static_cast<size_t>(level - 1);
    if (i >= row.Value.size()) {
        engine::Log::Warn("Npc_Employee", "ConfLevelData row 3 has no Value[" + std::to_string(i) + "]");
        return;
    }
    const float v = static_cast<float>(row.Value[i]) / 10.0f;
    if (engine::NavMeshAgent* a = agent.get()) a->SetSpeed(v);
    if (engine::Animator* anim = animator.get()) anim->speed = v;
}

void Npc_Employee::SetNpcId(int32_t npcId) {
    NpcId = npcId;
    SetAgentEnable(false);
}

void Npc_Employee::SetAgentEnable(bool statu) {
    if (engine::NavMeshAgent* a = agent.get()) a->SetEnabled(statu);
}

int32_t Npc_Employee::GetSectionIndex() const {
    const int32_t guide = UserDataManager::Instance().GetGuideIndex();
    if (guide >= GlobalConfig::ToThirdSectionGuide && NpcId % 3 == 0) return 3;
    if (guide >= GlobalConfig::ToSecondSectionGuide && NpcId % 3 == 2) return 2;
    return 1;
}

bool Npc_Employee::GetIsArrived() const {
    if (targetPos.IsZero()) return false;
    return engine::Vector3::Distance(transform().position(), targetPos) < arriveDistance;
}

void Npc_Employee::SetMove(bool move) {
    if (engine::Animator* a = animator.get()) a->SetBool("Move", move);
}

void Npc_Employee::WalkTo(engine::Vector3 point, EmployeeStatu next) {
    targetPos = point;
    SetMove(true);
    if (engine::NavMeshAgent* a = agent.get()) a->SetDestination(point);
    employeeStatu = next;
}

void Npc_Employee::Stand(EmployeeStatu next) {
    employeeStatu = next;
    SetMove(false);
}

bool Npc_Employee::TopProductMatches(const ShelvesItem& shelf) const {
    if (List_ProductItem.empty()) return false;
    const ProductItem* top = List_ProductItem.back().get();
    return top && top->productID == shelf.ProductID;
}

// A worker walking through a machine's or a plot's volume is served like the player, so it may
// pick up the goods of another section's chain on its way. With no shelf or machine for them in
// its own section or section 1 it used to keep them for ever and never work again; the other
// sections' items take them instead.
ShelvesItem* Npc_Employee::FindShelf(bool fallBackToOtherSections) {
    AreaManager& areas = AreaManager::Instance();
    const int32_t own = GetSectionIndex();
    ShelvesItem* shelf = areas.GetNearestShelvesItem(*this, own);
    if (!fallBackToOtherSections) return shelf;
    for (int32_t section = 1; section <= 3 && !shelf; ++section)
        if (section != own) shelf = areas.GetNearestShelvesItem(*this, section);
    return shelf;
}

ProductionItem* Npc_Employee::FindFeedingMachine() {
    AreaManager& areas = AreaManager::Instance();
    const int32_t own = GetSectionIndex();
    ProductionItem* machine = areas.GetNearestFeedingMachine(*this, own);
    for (int32_t section = 1; section <= 3 && !machine; ++section)
        if (section != own) machine = areas.GetNearestFeedingMachine(*this, section);
    return machine ? machine : areas.GetNearestProductionItem(*this, own);
}

void Npc_Employee::OnUpdate() {
    switch (employeeStatu) {
        case EmployeeStatu::None:
            DecideJob();
            break;
        case EmployeeStatu::GetFruit:
            UpdateGetFruit();
            break;
        case EmployeeStatu::SendFruit:
            UpdateSendFruit();
            break;
        case EmployeeStatu::GetProduct:
            UpdateGetProduct();
            break;
        case EmployeeStatu::SendProduct:
            UpdateSendProduct();
            break;
        case EmployeeStatu::Wander:
            UpdateWander();
            break;
        default:
            break;  // a timed sequence runs
    }
    CheckStay();
}

void Npc_Employee::DecideJob() {
    if (!List_FruitItem.empty()) {
        Stand(EmployeeStatu::GetFruiting);
        GetFruitFinished = true;
        StartRoutine(HarvestSequence());
        return;
    }
    if (!List_ProductItem.empty()) {
        Stand(EmployeeStatu::GetProducting);
        GetFruitFinished = true;
        StartRoutine(ProductSequence());
        return;
    }
    AreaManager& areas = AreaManager::Instance();
    const int32_t s = GetSectionIndex();
    nextProductionItem = areas.GetProductFinishFac(s);
    areas.GetPlantFinishCrop(s, cropItems);
    if (!cropItems.empty()) {
        areas.GetLessProductShelves(cropItems, s, finalCropItems);
        // No open shelf would take what these plots give: decide again next frame.
        if (finalCropItems.empty()) return;
        nextCropItem =
            finalCropItems[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(finalCropItems.size())))];
    }
    if (ProductionItem* machine = nextProductionItem.get()) {
        if (engine::Transform* point = machine->Trans_GetProductPos.get())
            WalkTo(point->position(), EmployeeStatu::GetProduct);
        return;
    }
    if (CropItem* crop = nextCropItem.get()) WalkTo(crop->transform().position(), EmployeeStatu::GetFruit);
}

void Npc_Employee::UpdateGetFruit() {
    isArrived = GetIsArrived();
    if (!isArrived) return;
    if (GetFruitFinished) {
        Stand(EmployeeStatu::GetFruiting);
        StartRoutine(HarvestSequence());
        return;
    }
    CropItem* crop = nextCropItem.get();
    if (GettingFruitCount != 0) return;  // units are still flying in
    if (!crop || !crop->GetIsPlantFinish()) {
        employeeStatu = EmployeeStatu::None;
        return;
    }
    // Standing in the plot already (it ripened after the worker came in): no trigger entry will
    // follow, so take the hand-off the entry would have given.
    if (!GetMaxFruit()) crop->CropToPlayer(*this);
}

engine::Routine Npc_Employee::HarvestSequence() {
    co_await engine::WaitUntil{[this] { return GetFruitFinished; }};
    GetFruitFinished = false;
    AreaManager& areas = AreaManager::Instance();
    const int32_t s = GetSectionIndex();
    if (currIndex < Int_MaxFruit) {
        const std::vector<engine::Ref<CropItem>> ripe = areas.GetPlantFinishCrop(s);
        if (!ripe.empty()) {
            nextCropItem = ripe[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ripe.size())))];
            WalkTo(nextCropItem->transform().position(), EmployeeStatu::GetFruit);
            co_return;
        }
    }
    // The machine that takes the load: the nearest one of any kind may be a machine of another
    // chain, where the worker would wait, be released and be sent back for ever.
    currProductionItem = FindFeedingMachine();
    ProductionItem* machine = currProductionItem.get();
    if (!machine) co_return;  // no machine in the section: the stuck check releases the worker
    if (engine::Transform* point = machine->Trans_GetProductPos.get())
        WalkTo(point->position(), EmployeeStatu::SendFruit);
}

void Npc_Employee::UpdateSendFruit() {
    isArrived = GetIsArrived();
    if (!isArrived) return;
    Stand(EmployeeStatu::SendFruiting);
    StartRoutine(FeedingWait());
}

engine::Routine Npc_Employee::FeedingWait() {
    co_await engine::WaitUntil{[this] { return List_FruitItem.empty(); }};
    employeeStatu = EmployeeStatu::None;
}

void Npc_Employee::UpdateGetProduct() {
    isArrived = GetIsArrived();
    if (!isArrived) return;
    if (GetFruitFinished) {
        Stand(EmployeeStatu::GetProducting);
        StartRoutine(ProductSequence());
        return;
    }
    if (GettingFruitCount != 0) return;  // products are still flying in
    ProductionItem* machine = nextProductionItem.get();
    if (!machine || !machine->GetIsProductFinish()) {
        employeeStatu = EmployeeStatu::None;
        return;
    }
    // Standing at the machine already (the product finished after the worker came in): take the
    // hand-off the trigger entry would have given.
    if (!GetMaxFruit()) machine->DealPlayerAction(this);
}

engine::Routine Npc_Employee::ProductSequence() {
    co_await engine::WaitUntil{[this] { return GetFruitFinished; }};
    GetFruitFinished = false;
    currShelvesItem = FindShelf(true);
    ShelvesItem* shelf = currShelvesItem.get();
    engine::Transform* point = shelf ? shelf->Transf_SendProductPos.get() : nullptr;
    if (!point) {
        employeeStatu = EmployeeStatu::None;
        co_return;
    }
    WalkTo(point->position(), EmployeeStatu::SendProduct);
}

void Npc_Employee::UpdateSendProduct() {
    isArrived = GetIsArrived();
    if (!isArrived) return;
    ShelvesItem* shelf = currShelvesItem.get();
    if (shelf && TopProductMatches(*shelf) && shelf->GetPosIndex() == -1) {
        WalkTo(StepAwayPoint(), EmployeeStatu::Wander);
        return;
    }
    // Standing at the shelf already (a place freed after the worker came in, e.g. a customer
    // took a product): no trigger entry will follow, so take the stocking the entry would give.
    StockShelfHere();
    Stand(EmployeeStatu::SendProducting);
    StartRoutine(StockingWait());
}

void Npc_Employee::StockShelfHere() {
    ShelvesItem* shelf = currShelvesItem.get();
    if (!shelf || !shelf->GetIsUnlocked() || !TopProductMatches(*shelf) || shelf->GetPosIndex() == -1) return;
    SendProductToShelves(*shelf);
}

engine::Routine Npc_Employee::StockingWait() {
    co_await engine::WaitUntil{[this] {
        ShelvesItem* shelf = currShelvesItem.get();
        if (List_ProductItem.empty() || !shelf) return true;
        if (!TopProductMatches(*shelf) || shelf->GetPosIndex() == -1) return true;
        StockShelfHere();  // a place freed while the worker waits here
        return List_ProductItem.empty();
    }};
    ShelvesItem* shelf = currShelvesItem.get();
    if (shelf && TopProductMatches(*shelf) && shelf->GetPosIndex() == -1) {
        WalkTo(StepAwayPoint(), EmployeeStatu::Wander);
        co_return;
    }
    if (List_ProductItem.empty()) {
        employeeStatu = EmployeeStatu::None;
        co_return;
    }
    currShelvesItem = FindShelf(false);
    shelf = currShelvesItem.get();
    engine::Transform* point = shelf ? shelf->Transf_SendProductPos.get() : nullptr;
    if (!point) co_return;  // no shelf for this kind: the stuck check releases the worker
    WalkTo(point->position(), EmployeeStatu::SendProduct);
}

engine::Vector3 Npc_Employee::StepAwayPoint() {
    engine::World& world = gameObject().world();
    const engine::Vector3 feet = transform().position();
    engine::Bounds body{feet, {}};
    for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>())
        if (!collider->isTrigger()) body = collider->bounds();
    stepAwayPoint_ = KeepOrFindStepAwayPoint(world, stepAwayPoint_, kDefaultStepAwayPoint, body, feet);
    if (stepAwayPoint_) return *stepAwayPoint_;
    engine::Log::Warn("Worker", gameObject().name() + ": no clear ground near the step-away point");
    return kDefaultStepAwayPoint;
}

void Npc_Employee::UpdateWander() {
    isArrived = GetIsArrived();
    if (!isArrived) return;
    if (List_ProductItem.empty()) {
        employeeStatu = EmployeeStatu::None;
        return;
    }
    currShelvesItem = FindShelf(false);
    ShelvesItem* shelf = currShelvesItem.get();
    engine::Transform* point = shelf ? shelf->Transf_SendProductPos.get() : nullptr;
    if (point) WalkTo(point->position(), EmployeeStatu::SendProduct);
}

void Npc_Employee::CheckStay() {
    const engine::Vector3 here = transform().position();
    if (engine::Vector3::Distance(here, lastPosition) < kStayDistance) {
        stayTimer += engine::Time::deltaTime();
    } else {
        stayTimer = 0;
        lastPosition = here;
        stayReported_ = false;
    }
    if (stayTimer < stayTimeThreshold) return;
    // One line per stay: a worker waiting at a full machine or with no work stands on one spot
    // for minutes and is released every 5 s, which used to write a line each time (thousands an
    // hour in a busy scene, for one and the same wait).
    if (!stayReported_) {
        std::ostringstream line;
        line << "目标已在同一位置停留超过" << stayTimeThreshold << "秒！";
        engine::Log::Info(line.str());
        stayReported_ = true;
    }
    // A fresh count from here: the worker is released once per 5 s of the stay, not on every
    // frame after.
    stayTimer = 0;
    lastPosition = here;
    StopAllRoutines();
    employeeStatu = EmployeeStatu::None;
}
