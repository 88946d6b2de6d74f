#pragma once
// A harvest unit: grows on its plot, flies along an arc when it changes hands, and (a chicken)
// wanders around its pen once grown.
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/config/ConfCropData.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace engine

enum class PlantStatu { None = 0, StartPlant = 1, PlantFinsh = 2 };
enum class FruitType { Fruit = 0, AnimalJi = 1, AnimalNiu = 2 };

class FruitItem : public engine::Component {
public:
    bool bStartMove = false;
    int32_t fruitID = 0;
    int32_t ProductionItemID = 0;
    engine::Vector3 rotateAngles;
    FruitType fruitType = FruitType::Fruit;
    std::vector<engine::Ref<engine::Transform>> List_MovePos;
    bool bPlantFinish = false;
    bool bResetParent = false;
    engine::Ref<engine::Transform> transf_TopPos;
    std::function<void()> moveFinishAc;
    bool isTrans = false;
    bool isScale = false;
    engine::Ref<engine::Transform> targetTransf;
    ::PlantStatu PlantStatu = ::PlantStatu::None;
    ConfCropData currPlantCropData;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    engine::Vector3 point0, point1, point2;
    float duration = 0.5f;
    float t = 0;
    float plantTime = 0;
    engine::RoutineHandle moveCor;
    engine::Vector3 targetPos;

    template <class V>
    void Fields(V& v) {
        v("ProductionItemID", ProductionItemID);
        v("rotateAngles", rotateAngles);
        v("fruitType", fruitType);
        v("bPlantFinish", bPlantFinish);
        v("bResetParent", bResetParent);
        v("transf_TopPos", transf_TopPos);
        v("duration", duration);
        v("fruitID", fruitID);
        v("PlantStatu", PlantStatu);
        v("bStartMove", bStartMove);
        v("isTrans", isTrans);
        v("isScale", isScale);
        v("t", t);
        v("plantTime", plantTime);
        v("targetPos", targetPos);
    }

    // Prepares a freshly created unit for crop row ID.
    void Init(int32_t ID, const ConfCropData& confCropData);
    // Flight to a fixed world point; bIsScale shrinks the unit to 0.4 on the way.
    void Move(engine::Vector3 targetPos, std::function<void()> moveFinish, bool bIsScale);
    // Flight to a node that may move during the flight (a character's carry slot).
    void MoveToTrans(engine::Transform& targetTrans, std::function<void()> moveFinish);
    bool GetIsPlantFinish() const { return PlantStatu == ::PlantStatu::PlantFinsh; }

    void OnUpdate() override;

    // The wander loop of a grown chicken: walk to a random wander node, pause 3 s, repeat.
    engine::Routine JiMove();
    // Arrived at the wander destination; never while the destination is the world origin.
    bool JudgeArrive() const;

private:
    void GrowStep();
    void ChangePlantToFinish();
    void FlightStep();
};
