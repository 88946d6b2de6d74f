// Harvest unit: growth on its plot, arc flights between owners, and the chicken's wander loop.
//
// What it guarantees:
// - Growth runs once per frame while the unit is growing; the unit (or, for a unit that hangs
//   from its top anchor, the anchor) scales from 0 to 1 over the crop row's CostTime, then the
//   unit is ripe. A CostTime of 0 ripens on the first frame.
// - A flight advances t by frameTime / duration and never past 1. On the last frame the end
//   callback runs exactly once, before the unit is placed, so a callback that re-parents the unit
//   still leaves it exactly on the end point (a moving node's position of that frame).
// - A chicken that starts flying stops wandering for good: its loop is stopped, its walk
//   animation cleared and its navigation agent switched off.
// What it assumes: plots make units as children of their spots (spots are children of the plot),
// so a chicken finds its plot's wander nodes on its parent's parent.
#include "game/world/FruitItem.h"

#include "engine/anim/Animator.h"
#include "engine/app/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/BezierCurve.h"
#include "game/core/DebugTool.h"
#include "game/world/ArcFlight.h"
#include "game/world/CropItem.h"

namespace {

constexpr float kShrunkScale = 0.4f;
constexpr float kArriveDistance = 0.3f;
constexpr float kWanderPause = 3.0f;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Normalised linear interpolation of rotations along the shorter arc; t clamped to [0, 1].
engine::Vector3 Uniform(float s) { return {s, s, s}; }

}  // namespace

void FruitItem::Init(int32_t ID, const ConfCropData& confCropData) {
    currPlantCropData = confCropData;
    fruitID = ID;
    if (bPlantFinish) {
        PlantStatu = ::PlantStatu::PlantFinsh;
    } else {
        PlantStatu = ::PlantStatu::StartPlant;
        engine::Transform* anchor = transf_TopPos.get();
        engine::Transform* parent = transform().parent();
        // Re-hang the unit from its top anchor so that scaling the anchor grows it about its top.
        if (bResetParent && anchor && parent) {
            const engine::Vector3 p = anchor->localPosition();
            anchor->SetParent(parent, false);
            anchor->SetLocalPosition(p);
            transform().SetParent(anchor, false);
            transform().SetLocalPosition(p * -1.0f);
        }
    }
    plantTime = 0;
    SetUpdating(true);
    if (fruitType != FruitType::AnimalJi) return;
    engine::Transform* spot = transform().parent();
    engine::Transform* plotNode = spot ? spot->parent() : nullptr;
    if (CropItem* plot = plotNode ? plotNode->gameObject().GetComponent<CropItem>() : nullptr)
        List_MovePos = plot->List_MovePos;
    agent = gameObject().GetComponentInChildren<engine::NavMeshAgent>(true);
    animator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void FruitItem::Move(engine::Vector3 target, std::function<void()> moveFinish, bool bIsScale) {
    isTrans = false;
    point0 = transform().position();
    point1 = ArcControlPoint(point0, target);
    point2 = target;
    moveFinishAc = std::move(moveFinish);
    isScale = bIsScale;
    bStartMove = true;
    t = 0;
    SetUpdating(true);
}

void FruitItem::MoveToTrans(engine::Transform& targetTrans, std::function<void()> moveFinish) {
    if (fruitType == FruitType::AnimalJi) {
        if (moveCor) StopRoutine(moveCor);
        moveCor = {};
        if (engine::Animator* a = animator.get()) a->SetBool("Walk", false);
        if (engine::NavMeshAgent* nav = agent.get()) {
            nav->SetDestination(transform().position());
            nav->SetEnabled(false);
        }
    }
    isTrans = true;
    targetTransf = &targetTrans;
    point0 = transform().position();
    point1 = ArcControlPoint(point0, targetTrans.position());
    point2 = targetTrans.position();
    moveFinishAc = std::move(moveFinish);
    bStartMove = true;
    t = 0;
    SetUpdating(true);
}

void FruitItem::OnUpdate() {
    if (PlantStatu == ::PlantStatu::StartPlant) GrowStep();
    if (bStartMove) FlightStep();
    // A ripe unit that lies still (most of them) has nothing to do until it is sent flying.
    if (PlantStatu != ::PlantStatu::StartPlant && !bStartMove) SetUpdating(false);
}

void FruitItem::GrowStep() {
    plantTime += engine::Time::deltaTime();
    const float costTime = static_cast<float>(currPlantCropData.CostTime);
    engine::Transform* anchor = bResetParent ? transf_TopPos.get() : nullptr;
    if (plantTime < costTime) {
        const float factor = plantTime / costTime;
        if (!anchor) {
            transform().SetLocalScale(Uniform(factor));
            return;
        }
        transform().SetLocalScale(Uniform(1));
        anchor->SetLocalScale(Uniform(factor));
        return;
    }
    ChangePlantToFinish();
}

void FruitItem::ChangePlantToFinish() {
    DebugTool::Log(DebugType::Plant, "ChangePlantToFinish");
    transform().SetLocalScale(Uniform(1));
    engine::Transform* anchor = bResetParent ? transf_TopPos.get() : nullptr;
    // Only undo a re-hang that Init made: the unit then hangs from the anchor.
    if (anchor && transform().parent() == anchor) {
        anchor->SetLocalScale(Uniform(1));
        transform().SetParent(anchor->parent(), true);
        anchor->SetParent(&transform(), true);
    }
    PlantStatu = ::PlantStatu::PlantFinsh;
    if (fruitType == FruitType::AnimalJi) moveCor = StartRoutine(JiMove());
}

void FruitItem::FlightStep() {
    engine::Transform& self = transform();
    if (isTrans) {
        if (engine::Transform* target = targetTransf.get()) point2 = target->position();
    }
    t = AdvanceArc(t, duration);
    if (t >= 1) {
        t = 1;
        bStartMove = false;
        // A copy: the callback may start the next flight and replace the field.
        if (auto finish = moveFinishAc) finish();
    }
    const engine::Vector3 position = BezierCurve::CalculateQuadraticBezierPoint(t, point0, point1, point2);
    self.SetLocalRotation(engine::Quaternion::Lerp(self.localRotation(), engine::Quaternion::Euler(rotateAngles), t));
    if (isScale) self.SetLocalScale(Uniform(1 + (kShrunkScale - 1) * Clamp01(t)));
    self.SetPosition(position);
}

bool FruitItem::JudgeArrive() const {
    if (targetPos.IsZero()) return false;
    return engine::Vector3::Distance(transform().position(), targetPos) < kArriveDistance;
}

engine::Routine FruitItem::JiMove() {
    // One pass per wander target; a loop rather than a fresh sequence per pass, with the same
    // effect: moveCor stops it for good.
    while (true) {
        if (List_MovePos.empty()) co_return;  // nowhere to wander: the chicken stands still
        if (engine::NavMeshAgent* nav = agent.get()) nav->SetEnabled(true);
        const int index = engine::Random::Range(0, static_cast<int>(List_MovePos.size()));
        engine::Transform* node = List_MovePos[static_cast<size_t>(index)].get();
        if (!node) co_return;
        targetPos = node->position();
        if (engine::NavMeshAgent* nav = agent.get()) nav->SetDestination(targetPos);
        if (engine::Animator* a = animator.get()) a->SetBool("Walk", true);
        co_await engine::WaitUntil{[this] { return JudgeArrive(); }};
        if (engine::Animator* a = animator.get()) a->SetBool("Walk", false);
        co_await engine::WaitForSeconds{kWanderPause};
    }
}
