#pragma once
// A hired worker: walks the navmesh between the plots, machines and shelves of its section and
// lets them serve it through their trigger volumes, exactly as they serve the user's character.
// It harvests ripe plots into the nearest machine, and fetches finished products to the nearest
// shelf for them, choosing its jobs through AreaManager's section queries.
#include <any>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "game/characters/EmployeeStatu.h"
#include "game/characters/PlayerController.h"
#include "game/world/CropItem.h"
#include "game/world/ProductionItem.h"
#include "game/world/ShelvesItem.h"

class Npc_Employee : public PlayerController {
public:
    engine::Ref<engine::NavMeshAgent> agent;
    EmployeeStatu employeeStatu = EmployeeStatu::None;
    float MoveSpeed = 0;  // not used; the agent's speed is the walking speed
    int32_t NpcId = 0;
    engine::Vector3 lastPosition;
    float stayTimer = 0;
    float stayTimeThreshold = 5;
    engine::Ref<ProductionItem> nextProductionItem;
    engine::Ref<CropItem> nextCropItem;
    std::vector<engine::Ref<CropItem>> cropItems;
    std::vector<engine::Ref<CropItem>> finalCropItems;
    engine::Vector3 targetPos;
    bool isArrived = false;
    engine::Ref<ProductionItem> currProductionItem;
    engine::Ref<ShelvesItem> currShelvesItem;
    engine::Ref<ShelvesItem> nextShelvesItem;  // not used
    float arriveDistance = 0.2f;

    template <class V>
    void Fields(V& v) {
        PlayerController::Fields(v);
        v("agent", agent);
        v("employeeStatu", employeeStatu);
        v("MoveSpeed", MoveSpeed);
        v("NpcId", NpcId);
        v("lastPosition", lastPosition);
        v("stayTimer", stayTimer);
        v("stayTimeThreshold", stayTimeThreshold);
        v("nextProductionItem", nextProductionItem);
        v("nextCropItem", nextCropItem);
        v("cropItems", cropItems);
        v("finalCropItems", finalCropItems);
        v("targetPos", targetPos);
        v("isArrived", isArrived);
        v("currProductionItem", currProductionItem);
        v("currShelvesItem", currShelvesItem);
        v("nextShelvesItem", nextShelvesItem);
        v("arriveDistance", arriveDistance);
    }

    // The capacity of the base, then the speed message and the current speed.
    void Init() override;
    // Drops the message registrations, so the dispatcher never calls a worker that is gone.
    void OnDestroy() override;
    void OnUpdate() override;

    void RefreshSpeed(uint32_t iMessageType, const std::any& arg);
    // From speed level 1 on, Value[level - 1] / 10 of speed row 3 becomes the agent's speed and
    // the animation's playback speed; at level 0 both keep the template's values.
    void RefreshSpeedAttr();
    // Sets the id and switches the agent off until the spawner has placed the worker.
    void SetNpcId(int32_t npcId);
    void SetAgentEnable(bool statu);

    // Section 3 from guide index 50 for ids divisible by 3, section 2 from guide index 27 for ids
    // with remainder 2, section 1 otherwise.
    int32_t GetSectionIndex() const;
    // targetPos is set and lies closer than arriveDistance.
    bool GetIsArrived() const;

private:
    void WalkTo(engine::Vector3 point, EmployeeStatu next);
    void Stand(EmployeeStatu next);
    void SetMove(bool move);

    void DecideJob();
    void UpdateGetFruit();
    void UpdateSendFruit();
    void UpdateGetProduct();
    void UpdateSendProduct();
    void UpdateWander();
    void CheckStay();
    // Stocks the current shelf directly when the worker stands there with its product and the
    // shelf has a free place.
    void StockShelfHere();
    // Where to wait out a full shelf: the step-away point when a worker standing there touches no
    // trigger volume and stands on the ground, else the nearest such point (found once, checked
    // again on every use, since opening areas changes the ground).
    engine::Vector3 StepAwayPoint();

    bool TopProductMatches(const ShelvesItem& shelf) const;
    // The nearest shelf of the section for the top product; with the fall-back, else the nearest
    // of section 1, then of sections 2 and 3.
    ShelvesItem* FindShelf(bool fallBackToOtherSections);
    // The nearest open machine that takes the top harvest unit, in the worker's section first,
    // then in sections 1, 2 and 3; else the section's nearest machine of any kind.
    ProductionItem* FindFeedingMachine();

    engine::Routine HarvestSequence();
    engine::Routine FeedingWait();
    engine::Routine ProductSequence();
    engine::Routine StockingWait();

    bool speedRegistered_ = false;
    std::optional<engine::Vector3> stepAwayPoint_;
    bool stayReported_ = false;  // the stuck line was written for the current stay
};
