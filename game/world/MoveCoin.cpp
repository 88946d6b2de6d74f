// Flying coin. Its arc is evaluated with the unclamped progress, so the last frame may place it
// slightly past the end point; then it credits through its callback and removes itself.
#include "game/world/MoveCoin.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/audio/AudioManager.h"
#include "game/characters/PlayerController.h"
#include "game/core/BezierCurve.h"
#include "game/data/UserDataManager.h"
#include "game/ui/UIManager.h"
#include "game/world/ArcFlight.h"

namespace {
constexpr int32_t kCoinValue = 10;
}  // namespace

void MoveCoin::StartFlight(engine::Vector3 targetPos, std::function<void()> moveFinish) {
    moveFinishAc = std::move(moveFinish);
    point0 = transform().position();
    point1 = ArcControlPoint(point0, targetPos);
    point2 = targetPos;
    bStartMove = true;
    SetUpdating(true);
}

void MoveCoin::Move(engine::Vector3 targetPos, std::function<void()> moveFinish) {
    isTrans = false;
    targetTransf = nullptr;
    StartFlight(targetPos, std::move(moveFinish));
}

void MoveCoin::MoveToTrans(engine::Transform& targetTrans, std::function<void()> moveFinish) {
    isTrans = true;
    targetTransf = &targetTrans;
    StartFlight(targetTrans.position(), std::move(moveFinish));
}

void MoveCoin::AddCoin() {
    UserDataManager::Instance().AddCoin(kCoinValue);
    UIManager::Instance().RefreshCoinText();
}

void MoveCoin::OnUpdate() {
    // A coin lying in a pile has nothing to do until it is sent flying: most coins lie still.
    if (!bStartMove) {
        SetUpdating(false);
        return;
    }
    if (isTrans) {
        if (const engine::Transform* target = targetTransf.get()) point2 = target->position();
    }
    t = AdvanceArc(t, duration);
    transform().SetPosition(BezierCurve::CalculateQuadraticBezierPoint(t, point0, point1, point2));
    if (t < 1) return;
    FinishFlight();
}

void MoveCoin::Land() {
    if (!bStartMove) return;
    if (isTrans) {
        if (const engine::Transform* target = targetTransf.get()) point2 = target->position();
    }
    transform().SetPosition(point2);
    FinishFlight();
}

void MoveCoin::FinishFlight() {
    t = 1;
    bStartMove = false;
    if (auto finish = moveFinishAc) finish();
    gameObject().world().Destroy(gameObject());
}

void MoveCoin::OnApplicationPause(bool paused) {
    if (paused) Land();
}

void MoveCoin::OnApplicationQuit() { Land(); }

void MoveCoin::OnTriggerEnter(engine::Collider& other) {
    if (!bCanGet || bStartMove) return;
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("Player")) return;
    const PlayerController* character = object.GetComponent<PlayerController>();
    if (!character || !character->isPlayer) return;
    // Without a collection node the coin flies to the character itself.
    engine::Transform* target = character->CoinGetPos.get();
    if (!target) target = &object.transform();
    AudioManager::Instance().PlayEffect("Effect_CoinFly", false);
    engine::Ref<MoveCoin> self(this);
    MoveToTrans(*target, [self]() {
        if (MoveCoin* coin = self.get()) coin->AddCoin();
    });
}
